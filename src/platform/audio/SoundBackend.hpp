#pragma once

namespace engine {

class AudioSystem;
class Engine;

// Adds the sound subsystem: OpenAL on the default device, or, when `silent` is
// asked for or no device opens, the silent recording backend (said in one log line).
AudioSystem& AddSoundBackend(Engine& engine, bool silent);

}  // namespace engine
