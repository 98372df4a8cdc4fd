/*
 * Blocks its caller and runs frames back to back; any pacing must come from `frame`.
 */
#include "app/MainLoop.hpp"

namespace app {

int RunMainLoop(std::function<bool()> frame, std::function<int()> done) {
    while (frame()) {
    }
    return done();
}

bool ScreenshotKeyWanted() { return true; }

}  // namespace app
