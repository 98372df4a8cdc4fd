#include "content/Content.hpp"

#include "content/ComingSoonScene.hpp"
#include "content/TitleScene.hpp"
#include "platform/Engine.hpp"

namespace content {

void RegisterContent(engine::Engine& engine) {
    RegisterTitleScene(engine);
    RegisterComingSoonScene(engine);
}

void ReportRun(engine::Engine&, nlohmann::ordered_json&) {}

}  // namespace content
