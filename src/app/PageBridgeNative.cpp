#include "app/PageBridge.hpp"

namespace app {

void ExposeToPage(engine::Engine*) {}

}  // namespace app
