#pragma once
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioSystem.hpp"
#include "platform/audio/OpenAlDevice.hpp"

namespace engine {

class Engine;

// Sound through OpenAL Soft. Each source that plays its own clip gets an OpenAL
// source of its own; one-shots share a small pool so they layer instead of cutting
// each other (when all are busy the oldest one-shot gives way). A clip is turned
// into an OpenAL buffer once and kept. Sound is flat (2D): every source sits at
// the listener. It does not record events; the silent backend does that.
// A clip still being rendered (see ClipSamples) is not waited for: its play is
// held and starts, from the beginning, at the first frame after it is ready.
class OpenAlAudioSystem : public AudioSystem {
public:
    static constexpr int kOneShotVoices = 16;

    OpenAlAudioSystem(Engine& engine, std::unique_ptr<OpenAlDevice> device);
    ~OpenAlAudioSystem() override;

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

    int Sounding(const AudioSource& s) const;  // own clip and one-shots heard now
    int voicesInUse() const;                   // one-shot voices taken, playing or paused
    std::size_t cachedBuffers() const { return buffers_.size(); }

protected:
    void MixChanged() override;

private:
    struct Buffer {
        AudioClipRef clip;  // kept alive so its address is never reused for another clip
        unsigned id = 0;
    };
    struct OneShot {
        unsigned source = 0;
        AudioSource* owner = nullptr;  // null: free
        float volumeScale = 1;
        long serial = 0;               // the oldest gives way when all are busy
    };
    struct Held {               // a play waiting for its clip's samples
        AudioSource* source;
        AudioClipRef clip;
        float volumeScale;
        bool own;               // the source's own clip, else a one-shot
        bool paused = false;
    };
    unsigned BufferFor(const AudioClipRef& clip);
    void StartOwn(AudioSource& s);
    void StartOneShot(AudioSource& s, const AudioClipRef& clip, float volumeScale);
    void StartReadyHeld();
    unsigned OwnSource(AudioSource& s);
    OneShot& TakeVoice();
    void Release(OneShot& v);

    Engine& engine_;
    std::unique_ptr<OpenAlDevice> device_;
    std::unordered_map<const AudioClip*, Buffer> buffers_;
    std::vector<OneShot> voices_;
    std::vector<Held> held_;
    std::vector<AudioSource*> owners_;  // sources with an OpenAL source of their own
    long serial_ = 0;
    bool warnedNoSource_ = false;
};

}  // namespace engine
