/*
 * Plays clips on OpenAL sources: the own clip goes through Play and StartOwn, a one-shot through
 * PlayOneShot and StartOneShot, and both get their data from BufferFor. A clip whose samples are
 * not ready goes to held_ instead, and BeginFrame starts it later. BeginFrame also polls OpenAL
 * for sounds that have ended, which is how finished voices are freed and playing is cleared.
 */
#include "platform/audio/OpenAlAudioSystem.hpp"

#include <AL/al.h>

#include <algorithm>
#include <cstdint>

#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/audio/AudioSource.hpp"

namespace engine {

namespace {

// Source 0 reads as stopped, so callers can pass the handle of an AudioSource that has no OpenAL
// source yet.
ALint State(ALuint source) {
    ALint state = AL_STOPPED;
    if (source) alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state;
}

void MakeFlat(ALuint source) {
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.f, 0.f, 0.f);
}

}  // namespace

OpenAlAudioSystem::OpenAlAudioSystem(Engine& engine, std::unique_ptr<OpenAlDevice> device)
    : engine_(engine), device_(std::move(device)) {
    voices_.resize(kOneShotVoices);
    for (OneShot& v : voices_) {
        // Clears an older error, so the check below speaks only for alGenSources.
        alGetError();
        alGenSources(1, &v.source);
        if (alGetError() != AL_NO_ERROR) {
            v.source = 0;
            continue;
        }
        MakeFlat(v.source);
    }
    // A device may grant fewer sources than asked; keeping just the real ones means voices_ can
    // end up short or empty.
    std::erase_if(voices_, [](const OneShot& v) { return v.source == 0; });
}

// Sources must let go of buffers before the buffers can be deleted.
OpenAlAudioSystem::~OpenAlAudioSystem() {
    for (OneShot& v : voices_) {
        alSourceStop(v.source);
        alDeleteSources(1, &v.source);
    }
    for (auto& [clip, b] : buffers_) alDeleteBuffers(1, &b.id);
}

unsigned OpenAlAudioSystem::BufferFor(const AudioClipRef& clip) {
    if (auto it = buffers_.find(clip.get()); it != buffers_.end()) return it->second.id;
    std::vector<std::int16_t> pcm(clip->samples.size());
    // Samples are limited to -1..1 before scaling, since a louder one would not fit 16 bits: 1.5
    // becomes 32767 and 0.5 becomes 16383.
    std::transform(clip->samples.begin(), clip->samples.end(), pcm.begin(),
                   [](float x) { return static_cast<std::int16_t>(std::clamp(x, -1.f, 1.f) * 32767.f); });
    ALuint id = 0;
    alGetError();
    alGenBuffers(1, &id);
    alBufferData(id, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)),
                 clip->sampleRate);
    if (alGetError() != AL_NO_ERROR) {
        if (id) alDeleteBuffers(1, &id);
        engine_.log().Info("Sound clip {} could not be loaded", clip->name);
        return 0;
    }
    // Only a successful load is cached, so a failed clip is tried again at its next play.
    buffers_[clip.get()] = {clip, id};
    return id;
}

unsigned OpenAlAudioSystem::OwnSource(AudioSource& s) {
    if (s.backendHandle) return s.backendHandle;
    ALuint id = 0;
    alGetError();
    alGenSources(1, &id);
    if (alGetError() != AL_NO_ERROR) {
        if (!warnedNoSource_) engine_.log().Info("Out of sound sources: {} stays silent", s.gameObject().name);
        warnedNoSource_ = true;
        return 0;
    }
    MakeFlat(id);
    s.backendHandle = id;
    owners_.push_back(&s);
    return id;
}

// Needs at least one voice, which StartOneShot checks. With all taken, the lowest serial loses: of
// 12, 9 and 15, the voice with 9 is cut and reused.
OpenAlAudioSystem::OneShot& OpenAlAudioSystem::TakeVoice() {
    for (OneShot& v : voices_)
        if (!v.owner) return v;
    OneShot& oldest = *std::min_element(voices_.begin(), voices_.end(),
                                        [](const OneShot& a, const OneShot& b) { return a.serial < b.serial; });
    Release(oldest);
    return oldest;
}

void OpenAlAudioSystem::Release(OneShot& v) {
    // OpenAL refuses to change the buffer of a playing or paused source, so the stop comes first,
    // as it does in StartOwn.
    alSourceStop(v.source);
    alSourcei(v.source, AL_BUFFER, 0);
    v.owner = nullptr;
}

void OpenAlAudioSystem::Play(AudioSource& s) {
    if (!s.clip) return;
    std::erase_if(held_, [&](const Held& h) { return h.own && h.source == &s; });
    if (!s.clip->samples.ready()) {
        if (s.backendHandle) alSourceStop(s.backendHandle);
        s.clip->samples.RenderAhead();
        held_.push_back({&s, s.clip, 1.f, true});
        // Set while still silent: StartReadyHeld drops an own play whose source is no longer
        // marked playing.
        s.playing = true;
        s.paused = false;
        return;
    }
    StartOwn(s);
}

void OpenAlAudioSystem::StartOwn(AudioSource& s) {
    ALuint buffer = BufferFor(s.clip);
    ALuint source = OwnSource(s);
    if (!buffer || !source) return;
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(source, AL_LOOPING, s.loop ? AL_TRUE : AL_FALSE);
    alSourcef(source, AL_PITCH, s.pitch());
    alSourcef(source, AL_GAIN, Gain(s));
    alSourcePlay(source);
    s.playing = true;
    s.paused = false;
}

void OpenAlAudioSystem::Stop(AudioSource& s) {
    std::erase_if(held_, [&](const Held& h) { return h.source == &s; });
    if (s.backendHandle) alSourceStop(s.backendHandle);
    for (OneShot& v : voices_)
        if (v.owner == &s) Release(v);
    s.playing = s.paused = false;
}

void OpenAlAudioSystem::Pause(AudioSource& s) {
    // Held plays are marked too, or one could start while its source is paused.
    for (Held& h : held_)
        if (h.source == &s) h.paused = s.paused = true;
    if (State(s.backendHandle) == AL_PLAYING) {
        alSourcePause(s.backendHandle);
        s.paused = true;
    }
    for (OneShot& v : voices_)
        if (v.owner == &s && State(v.source) == AL_PLAYING) {
            alSourcePause(v.source);
            s.paused = true;
        }
}

void OpenAlAudioSystem::UnPause(AudioSource& s) {
    for (Held& h : held_)
        if (h.source == &s) h.paused = false;
    // Only paused sources are resumed, because alSourcePlay on one already playing would restart
    // it from the beginning.
    if (State(s.backendHandle) == AL_PAUSED) alSourcePlay(s.backendHandle);
    for (OneShot& v : voices_)
        if (v.owner == &s && State(v.source) == AL_PAUSED) alSourcePlay(v.source);
    s.paused = false;
}

void OpenAlAudioSystem::PlayOneShot(AudioSource& s, const AudioClipRef& clip, float volumeScale) {
    if (!clip) return;
    if (!clip->samples.ready()) {
        clip->samples.RenderAhead();
        held_.push_back({&s, clip, volumeScale, false});
        return;
    }
    StartOneShot(s, clip, volumeScale);
}

void OpenAlAudioSystem::StartOneShot(AudioSource& s, const AudioClipRef& clip, float volumeScale) {
    ALuint buffer = BufferFor(clip);
    if (!buffer || voices_.empty()) return;
    OneShot& v = TakeVoice();
    v.owner = &s;
    // Kept with the voice so that a later volume or mix change can work out the gain again: volume
    // 0.8, level 0.5 and scale 0.5 give 0.2.
    v.volumeScale = volumeScale;
    v.serial = ++serial_;
    alSourcei(v.source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(v.source, AL_LOOPING, AL_FALSE);
    alSourcef(v.source, AL_PITCH, s.pitch());
    alSourcef(v.source, AL_GAIN, Gain(s) * volumeScale);
    alSourcePlay(v.source);
}

void OpenAlAudioSystem::ApplyPitch(AudioSource& s) {
    if (s.backendHandle) alSourcef(s.backendHandle, AL_PITCH, s.pitch());
    for (OneShot& v : voices_)
        if (v.owner == &s) alSourcef(v.source, AL_PITCH, s.pitch());
}

void OpenAlAudioSystem::ApplyVolume(AudioSource& s) {
    if (s.backendHandle) alSourcef(s.backendHandle, AL_GAIN, Gain(s));
    for (OneShot& v : voices_)
        if (v.owner == &s) alSourcef(v.source, AL_GAIN, Gain(s) * v.volumeScale);
}

void OpenAlAudioSystem::MixChanged() {
    // ApplyVolume also covers the one-shots of these sources; the loop after it reaches one-shots
    // whose source has no OpenAL source of its own.
    for (AudioSource* s : owners_) ApplyVolume(*s);
    for (OneShot& v : voices_)
        if (v.owner) alSourcef(v.source, AL_GAIN, Gain(*v.owner) * v.volumeScale);
}

int OpenAlAudioSystem::Sounding(const AudioSource& s) const {
    int n = State(s.backendHandle) == AL_PLAYING ? 1 : 0;
    for (const OneShot& v : voices_)
        if (v.owner == &s && State(v.source) == AL_PLAYING) ++n;
    return n;
}

int OpenAlAudioSystem::voicesInUse() const {
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const OneShot& v) { return v.owner; }));
}

// A held play counts as playing unless paused, so a caller does not see a sound as over before it
// has begun.
bool OpenAlAudioSystem::IsPlaying(const AudioSource& s) const {
    return Sounding(s) > 0 ||
           std::any_of(held_.begin(), held_.end(), [&](const Held& h) { return h.source == &s && !h.paused; });
}

// Clears the places that keep a pointer to s: the autoplay queue, held_, voices_ and owners_. A
// pointer left behind would be followed in a later frame.
void OpenAlAudioSystem::Unregister(AudioSource& s) {
    AudioSystem::Unregister(s);
    std::erase_if(held_, [&](const Held& h) { return h.source == &s; });
    for (OneShot& v : voices_)
        if (v.owner == &s) Release(v);
    if (s.backendHandle) {
        ALuint id = s.backendHandle;
        alSourceStop(id);
        alDeleteSources(1, &id);
        s.backendHandle = 0;
        std::erase(owners_, &s);
    }
    s.playing = s.paused = false;
}

// Finished one-shots go back to the pool; an own clip that played to its end is
// no longer `playing`.
void OpenAlAudioSystem::StartReadyHeld() {
    if (held_.empty()) return;
    std::vector<Held> now;
    std::erase_if(held_, [&](const Held& h) {
        if (h.paused || !h.clip->samples.ready()) return false;
        now.push_back(h);
        return true;
    });
    for (const Held& h : now) {
        // One-shots start regardless; an own play starts only if its source still has the same
        // clip set, so one swapped during the wait is dropped.
        if (!h.own)
            StartOneShot(*h.source, h.clip, h.volumeScale);
        else if (h.source->clip == h.clip && h.source->playing)
            StartOwn(*h.source);
    }
}

void OpenAlAudioSystem::BeginFrame() {
    StartReadyHeld();
    for (OneShot& v : voices_)
        if (v.owner && State(v.source) == AL_STOPPED) v.owner = nullptr;
    // A held own clip can have a stopped OpenAL source, left from before the wait, and must keep
    // its playing flag.
    auto held = [&](const AudioSource* s) {
        return std::any_of(held_.begin(), held_.end(), [&](const Held& h) { return h.own && h.source == s; });
    };
    for (AudioSource* s : owners_)
        if (s->playing && State(s->backendHandle) == AL_STOPPED && !held(s)) s->playing = false;
    AudioSystem::BeginFrame();
}

}  // namespace engine
