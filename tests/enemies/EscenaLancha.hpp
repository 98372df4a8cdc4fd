#pragma once
#include <string>
#include <vector>

#include "allies/PlayaDePrueba.hpp"
#include "content/enemies/BoatContent.hpp"
#include "content/play/PlayerContent.hpp"
#include "enemies/Lancha.hpp"
#include "enemies/Mono.hpp"
#include "flow/RunTally.hpp"
#include "platform/GameObject.hpp"
#include "platform/navigation/NavMeshAgent.hpp"

namespace testing_support {

// The beach with the boat's templates (and the lifeguard's throws), a run tally,
// and the stand-in player at the water line, where a banana flies on in the sea.
struct EscenaLancha : PlayaDePrueba {
    explicit EscenaLancha(std::uint64_t seed = 1) : PlayaDePrueba(seed) {
        RunTally::Registrar(*e);
        content::play::RegisterPlayerTemplates(*e);
        content::enemies::RegisterBoatTemplates(*e);
        jugador->transform().SetPosition({0, 0.3f, 0});
    }

    engine::GameObject& NuevaLancha(glm::vec3 donde = {0, -3.5f, 0}) {
        engine::GameObject& l = *e->Instantiate("Lancha", donde);
        e->Frame(1.f / 60);  // started
        return l;
    }

    // A boat at anchor: it keeps still where it is.
    engine::GameObject& LanchaAnclada(glm::vec3 donde = {0, -3.5f, 0}) {
        engine::GameObject& l = NuevaLancha(donde);
        l.GetComponent<Lancha>()->CancelInvoke();
        auto* agente = l.GetComponent<engine::NavMeshAgent>();
        agente->ResetPath();
        agente->SetSpeed(0);
        return l;
    }

    static std::vector<Mono*> Monos(engine::GameObject& lancha) { return lancha.GetComponentsInChildren<Mono>(); }

    int Cuantos(const std::string& nombre) const {
        int n = 0;
        for (auto& o : e->scene().objects()) n += o->name == nombre && !o->destroyRequested();
        return n;
    }
    int Cuenta(const char* grupo, const char* tipo) const { return RunTally::De(*e)->Get(grupo, tipo); }
    int Cuenta(const char* nombre) const { return RunTally::De(*e)->Get(nombre); }
    // Frames until game time `t`.
    void Hasta(double t) {
        while (e->time().time < t - 1e-9) e->Frame(1.f / 60);
    }
};

}  // namespace testing_support
