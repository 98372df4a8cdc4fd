#include "platform/audio/SoundBackend.hpp"

#include "platform/Engine.hpp"
#include "platform/audio/OpenAlAudioSystem.hpp"
#include "platform/audio/RecordingAudioSystem.hpp"

namespace engine {

AudioSystem& AddSoundBackend(Engine& engine, bool silent) {
    if (!silent) {
        std::string why;
        if (auto device = OpenAlDevice::Open(why)) {
            // Clips are heard now: render them on workers as they are made, off the frame.
            ClipSamples::SetRenderAheadOnDefer(true);
            return engine.AddSubsystem<OpenAlAudioSystem>(engine, std::move(device));
        }
        if (why.empty())
            engine.log().Warn("no sound device: playing silently");
        else
            engine.log().Warn("no sound device ({}): playing silently", why);
    }
    return engine.AddSubsystem<RecordingAudioSystem>(engine);
}

}  // namespace engine
