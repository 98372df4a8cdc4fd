#include "content/allies/AllyContent.hpp"

#include "allies/instanciarHeladera.hpp"
#include "content/allies/BullfighterContent.hpp"
#include "content/allies/HelicopterContent.hpp"
#include "flow/RunTally.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"

namespace content::allies {

namespace {
// Off the left of the view, on the upper sand: the cart crosses the whole beach
// once, at the start of the run, where the lifeguard can walk in front of it.
constexpr glm::vec3 kLugarHeladera{-12.f, 2.4f, 0.f};
}  // namespace

void RegisterAllyTemplates(engine::Engine& engine) {
    if (auto* tally = RunTally::De(engine)) {
        for (const char* kind : {"health", "time", "shield", "helicopter", "life"}) tally->Declare("pickups", kind);
        tally->Declare("helicopter_flights");
        for (const char* what : {"spawned", "hit", "left", "removed"}) tally->Declare("bullfighters", what);
    }
    RegisterBullfighterTemplates(engine);
    RegisterHelicopterAndCartTemplates(engine);
}

void AddIceCreamCartSpawner(engine::Engine& engine) {
    engine::GameObject& o = engine.CreateObject("instanciarHeladera");
    o.transform().SetPosition(kLugarHeladera);
    o.AddComponent<instanciarHeladera>().heladera = kPlantillaHeladera;
}

}  // namespace content::allies
