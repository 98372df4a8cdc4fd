#pragma once
#include "platform/Component.hpp"
#include "platform/audio/AudioClip.hpp"

namespace engine {

class AudioSystem;

// A sound source on an object. PlayOneShot layers clips without cutting each
// other; Play/Stop/Pause/UnPause drive the source's own clip.
class AudioSource : public Component {
public:
    AudioClipRef clip;
    bool loop = false;
    bool playOnCreate = false;
    bool music = false;        // heard at the music level of the mix, not the effects level

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    void PlayOneShot(const AudioClipRef& oneShot, float volumeScale = 1.f);
    bool isPlaying() const;

    float pitch() const { return pitch_; }
    void SetPitch(float p);
    float volume() const { return volume_; }
    void SetVolume(float v);

    // Backend state (the sound subsystem owns it).
    unsigned backendHandle = 0;
    bool playing = false;
    bool paused = false;
    double playhead = 0;  // seconds into the own clip, for backends that cannot tell

protected:
    void OnAttached() override;
    void OnDetached() override;

private:
    AudioSystem* system() const;
    float pitch_ = 1.f;
    float volume_ = 1.f;
};

}  // namespace engine
