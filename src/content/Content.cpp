#include "content/Content.hpp"

#include "platform/Engine.hpp"

namespace content {

void RegisterContent(engine::Engine& engine) {
    engine.scenes().Add(0, "Titulo", [](engine::Engine& e) { e.CreateObject("Main Camera"); });
}

void ReportRun(engine::Engine&, nlohmann::ordered_json&) {}

}  // namespace content
