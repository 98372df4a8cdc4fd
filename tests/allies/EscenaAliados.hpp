#pragma once
#include <string>
#include <vector>

#include "content/allies/AllyContent.hpp"
#include "content/enemies/ClearingZoneContent.hpp"
#include "content/play/BeachContent.hpp"
#include "content/play/DirectorContent.hpp"
#include "flow/RunTally.hpp"
#include "platform/navigation/NavigationSystem.hpp"
#include "player/EscenaJugador.hpp"
#include "spawning/ArrojarObjetos.hpp"

namespace testing_support {

// The lifeguard's scene (the real player, the run manager with its banners and
// sounds) with the beach's navigation mesh, a director that spawns nothing but
// launches helicopters, and the allies' templates.
struct EscenaAliados : EscenaJugador {
    static constexpr glm::vec3 kLugarHelicoptero{11.f, 4.2f, 0.f};

    EscenaAliados() : EscenaJugador(OpcionesJugador{.extra = Director}) {
        e->AddSubsystem<engine::NavigationSystem>(*e);
        RunTally::Registrar(*e);
        content::play::AddBeachAndSea(*e);
        content::allies::RegisterAllyTemplates(*e);
        content::enemies::RegisterClearingZoneTemplates(*e);
        gm().tiempoQueQueda = 1e6f;  // the clock never runs out here
    }

    ArrojarObjetos& director() const { return *ArrojarObjetos::Instance(); }
    RunTally& tally() const { return *RunTally::De(*e); }
    engine::GameObject* Crear(const char* plantilla, glm::vec3 donde) const { return e->Instantiate(plantilla, donde); }

private:
    static void Director(engine::Engine& en) {
        engine::GameObject& o = en.CreateObject("ArrojarObjetos");
        engine::GameObject& punto = en.CreateObject("LugarLanzamientoHelicoptero", &o.transform());
        punto.transform().SetPosition(kLugarHelicoptero);
        auto& d = o.AddComponent<ArrojarObjetos>();
        d.puedeInstanciar = false;
        d.helicoptero = content::play::kPlantillaHelicoptero;
        d.lugarLanzamientoHelicoptero = punto.ref();
    }
};

}  // namespace testing_support
