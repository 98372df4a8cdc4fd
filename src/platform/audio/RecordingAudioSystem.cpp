/*
 * Simulates playback with a list of voices: Play and PlayOneShot add to it, Stop and Unregister
 * remove from it, and Advance moves it on each frame and drops what has ended. The calls that
 * drive a source also note an event. The flags on a source are derived from its voices by
 * SyncFlags, which therefore runs after the list has changed.
 */
#include "platform/audio/RecordingAudioSystem.hpp"

#include <algorithm>
#include <cmath>

#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/audio/AudioSource.hpp"

namespace engine {

void RecordingAudioSystem::Note(SoundEvent::Kind kind, const AudioSource& s, const AudioClipRef& clip, float value) {
    Record({kind, s.gameObject().name, clip ? clip->name : std::string(), value, engine_.time().unscaledTime});
}

// Rebuilds the flags from nothing. Only an own voice sets playing and playhead, while one paused
// voice of either kind is enough to set paused.
void RecordingAudioSystem::SyncFlags(AudioSource& s) {
    s.playing = false;
    s.paused = false;
    s.playhead = 0;
    for (const Voice& v : voices_) {
        if (v.source != &s) continue;
        if (v.own) {
            s.playing = true;
            s.playhead = v.position;
        }
        if (v.paused) s.paused = true;
    }
}

void RecordingAudioSystem::Play(AudioSource& s) {
    Note(SoundEvent::Play, s, s.clip);
    // Keeps a source to one own voice at most. With no clip set, Play just ends the old one.
    std::erase_if(voices_, [&](const Voice& v) { return v.source == &s && v.own; });
    if (s.clip) voices_.push_back({&s, s.clip, 0.0, true, false});
    SyncFlags(s);
}

void RecordingAudioSystem::Stop(AudioSource& s) {
    Note(SoundEvent::Stop, s, s.clip);
    std::erase_if(voices_, [&](const Voice& v) { return v.source == &s; });
    SyncFlags(s);
}

void RecordingAudioSystem::Pause(AudioSource& s) {
    Note(SoundEvent::Pause, s, s.clip);
    for (Voice& v : voices_)
        if (v.source == &s) v.paused = true;
    SyncFlags(s);
}

void RecordingAudioSystem::UnPause(AudioSource& s) {
    Note(SoundEvent::UnPause, s, s.clip);
    for (Voice& v : voices_)
        if (v.source == &s) v.paused = false;
    SyncFlags(s);
}

void RecordingAudioSystem::PlayOneShot(AudioSource& s, const AudioClipRef& clip, float volumeScale) {
    Note(SoundEvent::PlayOneShot, s, clip, volumeScale);
    voices_.push_back({&s, clip, 0.0, false, false});
}

void RecordingAudioSystem::ApplyPitch(AudioSource& s) { Note(SoundEvent::Pitch, s, s.clip, s.pitch()); }

void RecordingAudioSystem::ApplyVolume(AudioSource& s) { Note(SoundEvent::Volume, s, s.clip, s.volume()); }

bool RecordingAudioSystem::IsPlaying(const AudioSource& s) const { return Sounding(s) > 0; }

int RecordingAudioSystem::Sounding(const AudioSource& s) const {
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(),
                                          [&](const Voice& v) { return v.source == &s && !v.paused; }));
}

int RecordingAudioSystem::Sounding() const {
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.paused; }));
}

// A destroyed source falls silent; the record shows it as a stop.
void RecordingAudioSystem::Unregister(AudioSource& s) {
    AudioSystem::Unregister(s);
    // Checked before the erase, so a source that had no voices leaves no stop event.
    if (std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.source == &s; })) {
        Note(SoundEvent::Stop, s, s.clip);
        std::erase_if(voices_, [&](const Voice& v) { return v.source == &s; });
    }
    SyncFlags(s);
}

void RecordingAudioSystem::BeginFrame() {
    // Time moves before autoplays start, so a clip started by this frame's autoplay begins at 0
    // instead of being aged by the frame before it.
    Advance(engine_.time().unscaledDeltaTime);
    AudioSystem::BeginFrame();
}

// Sound runs in real time: the game's time scale does not slow it, its pitch does.
void RecordingAudioSystem::Advance(double dt) {
    if (voices_.empty() || dt <= 0) return;
    bool ended = false;
    for (Voice& v : voices_) {
        if (v.paused) continue;
        v.position += dt * v.source->pitch();
        const double length = v.clip->length();
        if (v.position >= length) {
            // The overshoot carries into the next round: at length 2, position 4.5 becomes 0.5. A
            // clip of length 0 ends even when looping, as fmod by zero gives no number.
            if (v.own && v.source->loop && length > 0) {
                v.position = std::fmod(v.position, length);
            } else {
                // Real positions are not negative, so -1 can mark the voice for the erase below.
                v.position = -1;  // ended
                ended = true;
            }
        }
        if (v.own) v.source->playhead = std::max(v.position, 0.0);
    }
    if (!ended) return;
    std::vector<AudioSource*> touched;
    std::erase_if(voices_, [&](const Voice& v) {
        if (v.position >= 0) return false;
        touched.push_back(v.source);
        return true;
    });
    // Synced only after the erase, or the ended voices would still count as playing. A source
    // listed twice just gets the same flags again.
    for (AudioSource* s : touched) SyncFlags(*s);
}

}  // namespace engine
