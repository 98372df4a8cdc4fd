#pragma once

namespace engine {
class Engine;
}

namespace app {

// What the browser page may read of the running game (its test reads where the
// lifeguard is, the run's counters and whether it is paused): the state as JSON
// from the exported lifeguard_state() (PageBridgeWeb.cpp). A desktop has no
// page (PageBridgeNative.cpp). Null: the game is gone.
void ExposeToPage(engine::Engine* engine);

}  // namespace app
