#pragma once
#include <vector>

#include "platform/audio/AudioSystem.hpp"

namespace engine {

class Engine;

// The silent backend: nothing is heard, every call is recorded as a SoundEvent,
// and what would be sounding is tracked from the clips' lengths in unscaled time
// (scaled by pitch), so a clip played once ends and isPlaying turns false.
//
// A source's own clip and each of its one-shots are separate voices: a one-shot
// never cuts another or the own clip. Stop ends them all; Pause holds what is
// sounding now and UnPause resumes it; Play restarts the own clip from its start.
class RecordingAudioSystem : public AudioSystem {
public:
    explicit RecordingAudioSystem(Engine& engine) : engine_(engine) {}

    void Play(AudioSource& s) override;
    void Stop(AudioSource& s) override;
    void Pause(AudioSource& s) override;
    void UnPause(AudioSource& s) override;
    void PlayOneShot(AudioSource& s, const AudioClipRef& clip, float volumeScale) override;
    void ApplyPitch(AudioSource& s) override;
    void ApplyVolume(AudioSource& s) override;
    bool IsPlaying(const AudioSource& s) const override;
    void Unregister(AudioSource& s) override;
    void BeginFrame() override;

    // What would be heard now: sounding (not paused) voices, of one source or of all.
    int Sounding(const AudioSource& s) const;
    int Sounding() const;

private:
    struct Voice {
        AudioSource* source;
        AudioClipRef clip;
        double position = 0;  // seconds into the clip
        bool own = false;     // the source's own clip rather than a one-shot
        bool paused = false;
    };
    void Note(SoundEvent::Kind kind, const AudioSource& s, const AudioClipRef& clip = nullptr, float value = 0);
    void Advance(double dt);
    void SyncFlags(AudioSource& s);

    Engine& engine_;
    std::vector<Voice> voices_;
};

}  // namespace engine
