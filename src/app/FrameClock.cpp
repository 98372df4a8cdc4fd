#include "app/FrameClock.hpp"

#include <algorithm>
#include <thread>

namespace app {

FrameClock::FrameClock(double targetFps, bool vsync)
    : period_(std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / targetFps))),
      last_(Clock::now()),
      next_(last_ + period_),
      limiting_(!vsync) {}

float FrameClock::Tick() {
    Clock::time_point now = Clock::now();
    // Vsync that returns at once would let the loop spin: watch the first frames.
    if (!limiting_ && !first_ && checkedFrames_ < 60) {
        ++checkedFrames_;
        if (now - last_ < period_ / 2) ++fastFrames_;
        if (fastFrames_ > 30) limiting_ = true;
    }
    if (limiting_) {
        if (now < next_) {
            std::this_thread::sleep_until(next_);
            now = Clock::now();
        }
        // A frame more than a period late does not try to catch up with a burst of short ones.
        next_ += period_;
        if (next_ < now) next_ = now + period_;
    }
    float dt = first_ ? std::chrono::duration<float>(period_).count()
                      : std::chrono::duration<float>(now - last_).count();
    first_ = false;
    last_ = now;
    return std::clamp(dt, 0.f, kMaxStep);
}

}  // namespace app
