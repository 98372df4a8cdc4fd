#pragma once
#include <functional>

namespace app {

// How a windowed run's frames are driven, a file of its own per build. The rule:
//  - `frame` is called once a frame until it returns false, then `done` once,
//    which gives the program's exit code;
//  - on a desktop that is a loop of our own and RunMainLoop returns that code
//    (MainLoopNative.cpp);
//  - in a browser the page's animation frames call `frame` (a page may not
//    block), RunMainLoop never returns to its caller, and the program ends
//    with `done`'s code; the page may also ask for one frame at once (the tab is being
//    hidden, and no animation frame will come until it is shown) (MainLoopWeb.cpp).
//    Leaving main's stack undoes its callers' locals (their destructors run, main's
//    too): what the frames use is held by `frame` and `done`, or outlives main.
int RunMainLoop(std::function<bool()> frame, std::function<int()> done);

// F12 saves a screenshot into the data folder (the desktop); in a browser F12
// is left to the browser (its developer tools), and no PNG is written.
bool ScreenshotKeyWanted();

}  // namespace app
