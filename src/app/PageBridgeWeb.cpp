#include <emscripten.h>

#include <string>

#include <nlohmann/json.hpp>

#include "app/PageBridge.hpp"
#include "content/Content.hpp"
#include "content/GameVersion.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/SettingsStore.hpp"
#include "platform/ads/HouseAdService.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/services/DeviceId.hpp"
#include "platform/services/LeaderboardClient.hpp"
#include "platform/ui/UILayout.hpp"
#include "player/Jugador.hpp"

namespace app {

namespace {
engine::Engine* shown = nullptr;
std::string state;  // the last answer, kept until the next ask (the page copies it out)
}  // namespace

void ExposeToPage(engine::Engine* engine) { shown = engine; }

}  // namespace app

// The game's state as the page sees it: the scene, the time scale, where the
// lifeguard and the swimmers in the water are (world units), the thrown objects
// in the air, the sound sources that have played (their OpenAL names, which the
// page's sound reader knows them by, their objects' names, whether they are
// music), and the run's counters as a headless run reports them. "{}" once the
// game is gone.
extern "C" EMSCRIPTEN_KEEPALIVE const char* lifeguard_state() {
    using nlohmann::ordered_json;
    ordered_json j = ordered_json::object();
    if (engine::Engine* e = app::shown) {
        j["scene"] = e->activeSceneIndex();
        j["timeScale"] = e->time().timeScale;
        j["frame"] = e->time().frameCount;
        j["platform"] = engine::RuntimePlatformName(e->platform());
        if (Jugador* p = Jugador::Instance()) {
            const glm::vec3 at = p->transform().position();
            j["player"] = {{"x", at.x}, {"y", at.y}, {"canPlay", p->PuedeJugar()}};
        }
        if (auto* ads = e->GetSubsystem<engine::HouseAdService>()) j["advert"] = ads->showing();
        ordered_json swimmers = ordered_json::array();
        for (engine::GameObject* o : e->FindAllWithTag("Nino")) {
            const glm::vec3 at = o->transform().position();
            swimmers.push_back({at.x, at.y});
        }
        j["swimmers"] = std::move(swimmers);
        ordered_json sounds = ordered_json::array();
        for (const auto& o : e->scene().objects())
            if (auto* s = o->GetComponent<engine::AudioSource>(); s && s->backendHandle)
                sounds.push_back({{"id", s->backendHandle}, {"name", o->name}, {"music", s->music}});
        j["sounds"] = std::move(sounds);
        j["lifebuoys"] = e->FindAllWithTag("Salvavidas").size();
        j["bananas"] = e->FindAllWithTag("Platano").size();
        ordered_json stored = ordered_json::object();
        for (const std::string& key : content::RunStoredKeys())
            if (e->settings().HasKey(key)) stored[key] = e->settings().GetInt(key, 0);
        if (auto* board = e->GetSubsystem<engine::LeaderboardClient>())
            j["device"] = engine::DeviceId::Masked(board->deviceId());
        j["stored"] = std::move(stored);
        if (e->activeSceneIndex() == 1) content::ReportRun(*e, j);
    }
    app::state = j.dump();
    return app::state.c_str();
}

// Where the switched-on element named `name` is on the game's screen, in
// logical pixels from the top left ({"x","y","w","h"}), or "null": the page's
// test presses buttons by name wherever the layout puts them.
extern "C" EMSCRIPTEN_KEEPALIVE const char* lifeguard_find(const char* name) {
    app::state = "null";
    if (engine::Engine* e = app::shown) {
        engine::UILayout layout;
        layout.Build(e->scene());
        for (const engine::UIElement& el : layout.elements())
            if (el.object && el.object->name == name) {
                const engine::Rect r = engine::UILayout::ScreenRect(el);
                app::state = nlohmann::json{{"x", r.min.x}, {"y", r.min.y}, {"w", r.size().x}, {"h", r.size().y}}.dump();
                break;
            }
    }
    return app::state.c_str();
}
