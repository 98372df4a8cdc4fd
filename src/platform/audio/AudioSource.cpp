#include "platform/audio/AudioSource.hpp"

#include <algorithm>

#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/audio/AudioSystem.hpp"

namespace engine {

namespace {
// OpenAL needs a pitch above 0; there is no playing backwards.
constexpr float kMinPitch = 0.01f;
constexpr float kMaxPitch = 10.f;
}  // namespace

// Looked up on every call, so a source made before the sound subsystem still works.
// With no sound subsystem nothing plays, and `playing`/`paused` stay false.
AudioSystem* AudioSource::system() const { return engine().GetSubsystem<AudioSystem>(); }

void AudioSource::Play() {
    if (auto* s = system()) s->Play(*this);
}

void AudioSource::Stop() {
    if (auto* s = system()) s->Stop(*this);
}

void AudioSource::Pause() {
    if (auto* s = system()) s->Pause(*this);
}

void AudioSource::UnPause() {
    if (auto* s = system()) s->UnPause(*this);
}

void AudioSource::PlayOneShot(const AudioClipRef& oneShot, float volumeScale) {
    if (!oneShot) return;
    if (auto* s = system()) s->PlayOneShot(*this, oneShot, std::clamp(volumeScale, 0.f, 1.f));
}

bool AudioSource::isPlaying() const {
    auto* s = system();
    return s && s->IsPlaying(*this);
}

void AudioSource::SetPitch(float p) {
    p = std::clamp(p, kMinPitch, kMaxPitch);
    if (p == pitch_) return;
    pitch_ = p;
    if (auto* s = system()) s->ApplyPitch(*this);
}

void AudioSource::SetVolume(float v) {
    v = std::clamp(v, 0.f, 1.f);
    if (v == volume_) return;
    volume_ = v;
    if (auto* s = system()) s->ApplyVolume(*this);
}

void AudioSource::OnAttached() {
    if (auto* s = system()) s->Register(*this);
}

void AudioSource::OnDetached() {
    if (auto* s = system()) s->Unregister(*this);
}

}  // namespace engine
