#pragma once
#include <string>
#include <vector>

#include "boss/catulu.hpp"
#include "boss/miniCatulu.hpp"
#include "content/boss/BossContent.hpp"
#include "content/enemies/ClearingZoneContent.hpp"
#include "content/play/BeachContent.hpp"
#include "content/play/DirectorContent.hpp"
#include "flow/RunTally.hpp"
#include "platform/navigation/NavMeshAgent.hpp"
#include "player/EscenaJugador.hpp"

namespace testing_support {

// Records the animation events it is given, with the game time of each, so a
// test sees what a clip called and when. Added beside the real receiver.
class EspiaEventos : public engine::Behaviour {
public:
    struct Llamada {
        std::string metodo;
        double t;
    };
    std::vector<Llamada> llamadas;
    explicit EspiaEventos(const std::vector<std::string>& metodos) {
        for (const std::string& m : metodos)
            Expose(m, [this, m] { llamadas.push_back({m, engine().time().time}); });
    }
};

// The play scene cut down to the lifeguard, the beach and sea with their mesh,
// the monster's templates (their try-out keys off) and the clearing zone.
struct EscenaCatulu : EscenaJugador {
    EscenaCatulu()
        : EscenaJugador(OpcionesJugador{.extra = [](engine::Engine& en) { content::play::AddBeachAndSea(en); },
                                        .navegacion = true}) {
        RunTally::Registrar(*e);
        content::boss::RegisterBossTemplates(*e);
        content::enemies::RegisterClearingZoneTemplates(*e);
        gm().tiempoQueQueda = 1e6f;
        Colocar({0, 2.5f, 0});
    }

    // A monster at `donde`; held there when `quieto` (its agent off), so it neither
    // climbs to its line nor, below -3, attacks.
    catulu& Monstruo(glm::vec3 donde, bool quieto = false) {
        engine::GameObject* o = e->Instantiate(content::play::kPlantillaCatulu, donde);
        catulu& c = *o->GetComponent<catulu>();
        if (quieto) o->GetComponent<engine::NavMeshAgent>()->SetEnabled(false);
        return c;
    }

    miniCatulu& Cria(glm::vec3 donde) {
        return *e->Instantiate(content::boss::kPlantillaMiniCatulu, donde)->GetComponent<miniCatulu>();
    }

    std::vector<engine::GameObject*> ConTag(const std::string& tag) const {
        std::vector<engine::GameObject*> out;
        for (auto& o : e->scene().objects())
            if (o->tag == tag && !o->destroyRequested()) out.push_back(o.get());
        return out;
    }

    static int Veces(const engine::Animator& a, const std::string& trigger) {
        int n = 0;
        for (const auto& s : a.triggerHistory()) n += s == trigger;
        return n;
    }
};

}  // namespace testing_support
