#include "platform/audio/AudioSystem.hpp"

#include <algorithm>

#include "platform/GameObject.hpp"
#include "platform/audio/AudioSource.hpp"

namespace engine {

void AudioSystem::Register(AudioSource& s) { awaitingAutoplay_.push_back(&s); }

void AudioSystem::SetMix(Mix mix) {
    if (mix == mix_) return;
    mix_ = mix;
    MixChanged();
}

float AudioSystem::Gain(const AudioSource& s) const {
    if (mix_.muted) return 0.f;
    return s.volume() * std::clamp(s.music ? mix_.music : mix_.effects, 0.f, 1.f);
}

void AudioSystem::Unregister(AudioSource& s) { std::erase(awaitingAutoplay_, &s); }

// A source is queued when attached, before its template sets `playOnCreate`, so
// the flag is read here; a source that will not play on create leaves the queue.
void AudioSystem::StartPendingAutoplays() {
    if (awaitingAutoplay_.empty()) return;
    std::vector<AudioSource*> due;
    std::erase_if(awaitingAutoplay_, [&](AudioSource* s) {
        if (!s->playOnCreate) return true;
        if (!s->isActiveAndEnabled()) return false;
        due.push_back(s);
        return true;
    });
    for (AudioSource* s : due) s->Play();
}

}  // namespace engine
