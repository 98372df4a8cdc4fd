#pragma once
#include <cstdint>

namespace engine {
class Engine;
}

namespace content {

// A digest of what decides a run, as it is now: the generator's state, every
// physics body's position, angle and velocities (in the world's order), and the
// game's counters (score, saved, lives, health, the clock). Recordings carry it
// once a second, so a replay that drifts says when it left the recorded run.
// What is only drawn or heard, and the menus, are left out: a replay in the
// verifier, with no leaderboard, must agree with the run that had one.
std::uint64_t RunDigest(engine::Engine& engine);

}  // namespace content
