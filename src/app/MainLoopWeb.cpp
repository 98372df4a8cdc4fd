#include <emscripten.h>

#include <memory>

#include "app/MainLoop.hpp"

namespace app {

namespace {

struct Loop {
    std::function<bool()> frame;
    std::function<int()> done;
    bool running = true;
};
Loop* current = nullptr;  // lives as long as the page: the program never returns from main

void Step(void* arg) {
    Loop& loop = *static_cast<Loop*>(arg);
    if (!loop.running || loop.frame()) return;
    loop.running = false;
    emscripten_cancel_main_loop();
    emscripten_force_exit(loop.done());
}

}  // namespace

int RunMainLoop(std::function<bool()> frame, std::function<int()> done) {
    current = new Loop{std::move(frame), std::move(done)};
    // 0: at the browser's animation frames; true: main does not go on (a thrown "unwind" leaves it,
    // undoing its locals on the way: see MainLoop.hpp).
    emscripten_set_main_loop_arg(Step, current, 0, true);
    return 0;  // not reached
}

bool ScreenshotKeyWanted() { return false; }

}  // namespace app

// The page, as its tab is hidden: one frame now, so that the pause it causes is
// made and drawn before the browser stops sending animation frames.
extern "C" EMSCRIPTEN_KEEPALIVE void lifeguard_frame_now() {
    if (app::current && app::current->running) app::Step(app::current);
}
