#pragma once
#include <deque>
#include <string>
#include <vector>

#include "platform/Subsystem.hpp"
#include "platform/audio/AudioClip.hpp"

namespace engine {

class AudioSource;

// What a source did, as the headless backend records it for tests.
struct SoundEvent {
    enum Kind { Play, PlayOneShot, Stop, Pause, UnPause, Pitch, Volume } kind;
    std::string object;  // the source's object name
    std::string clip;    // clip name, when there is one
    float value = 0;     // pitch or volume
    double time = 0;     // unscaled time of the engine
};

// The sound subsystem: a backend (OpenAL, or none) and the record of events.
//
// Every source registers on attach and leaves on detach, so a destroyed object's
// sound stops with it. Sources with `playOnCreate` start at the beginning of the
// first frame in which their object is switched on (their fields are set by then).
// Backends that override Register, Unregister or BeginFrame call these versions too.
class AudioSystem : public Subsystem {
public:
    virtual ~AudioSystem() = default;
    virtual void Play(AudioSource& s) = 0;
    virtual void Stop(AudioSource& s) = 0;
    virtual void Pause(AudioSource& s) = 0;
    virtual void UnPause(AudioSource& s) = 0;
    virtual void PlayOneShot(AudioSource& s, const AudioClipRef& clip, float volumeScale) = 0;
    virtual void ApplyPitch(AudioSource& s) = 0;
    virtual void ApplyVolume(AudioSource& s) = 0;
    virtual bool IsPlaying(const AudioSource& s) const = 0;
    virtual void Register(AudioSource& s);
    virtual void Unregister(AudioSource& s);

    void BeginFrame() override { StartPendingAutoplays(); }

    // The player's volumes: music sources and the rest (effects) each have a
    // level, and mute silences both. A source is heard at its own volume times
    // its group's level; what sources report as their volume is unchanged.
    struct Mix {
        float music = 1, effects = 1;
        bool muted = false;
        bool operator==(const Mix&) const = default;
    };
    void SetMix(Mix mix);
    const Mix& mix() const { return mix_; }
    float Gain(const AudioSource& s) const;

    // The latest kEventHistory events, oldest first: a long run keeps no more.
    static constexpr std::size_t kEventHistory = 4096;
    const std::deque<SoundEvent>& events() const { return events_; }
    void ClearEvents() { events_.clear(); }

protected:
    virtual void MixChanged() {}  // backends that sound re-apply their gains
    void Record(SoundEvent e) {
        if (events_.size() == kEventHistory) events_.pop_front();
        events_.push_back(std::move(e));
    }
    void StartPendingAutoplays();
    std::deque<SoundEvent> events_;

private:
    std::vector<AudioSource*> awaitingAutoplay_;
    Mix mix_;
};

}  // namespace engine
