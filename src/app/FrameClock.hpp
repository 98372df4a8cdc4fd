#pragma once
#include <chrono>

namespace app {

// Real time between frames, for the windowed loop. Without vsync (or when
// vsync turns out not to wait, as on virtual displays) it sleeps to hold the
// target rate, so the game neither spins a core nor runs unevenly.
class FrameClock {
public:
    FrameClock(double targetFps, bool vsync);
    // Seconds since the last tick, clamped so a stall (a dragged window, a
    // debugger) does not turn into one giant step.
    float Tick();
    bool limiting() const { return limiting_; }

    static constexpr float kMaxStep = 0.1f;

private:
    using Clock = std::chrono::steady_clock;
    Clock::duration period_;
    Clock::time_point last_;
    Clock::time_point next_;
    bool limiting_;
    bool first_ = true;
    int fastFrames_ = 0;
    int checkedFrames_ = 0;
};

}  // namespace app
