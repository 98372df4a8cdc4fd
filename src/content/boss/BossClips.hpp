#pragma once
#include <utility>

#include "platform/animation/Animator.hpp"

// The monster's and its offspring's animation controllers, and the moments their
// clips fire events (seconds into the clip). Each figure has a base controller,
// whose clips carry the events, and a mask controller with the same states and
// no events, so the two stay in step under the same triggers.
namespace content::boss_clips {

using Par = std::pair<engine::AnimatorControllerRef, engine::AnimatorControllerRef>;  // base, mask

// The body: "reposo" (entry), "lanza" (trigger "lanza"), "damage" (trigger "damage").
// The launch spits one offspring, then makes the launch available again; a hit
// waits for a launch under way to end, and itself ends by making the launch
// available too, so no launch is ever lost.
struct MomentosCuerpo {
    static constexpr float kInstanciarHijo = 0.45f;
    static constexpr float kActivarLanzadorHijos = 0.9f;  // the launch's end
    static constexpr float kDamage = 0.6f;                // the hit's end (ActivarLanzadorHijos again)
};
Par Cuerpo();

// An arm: "reposo", "lanza", "damage", "muerte" (stays). The throw winds up for
// 0.4 s, its hit zone is on while it lies on the sand, and it ends by making both
// arms available. A hit (which may cut a throw) ends the same way.
struct MomentosBrazo {
    static constexpr float kActivarColisionador = 0.4f;
    static constexpr float kDesactivarColisionador = 0.8f;
    static constexpr float kReactivarLanzadores = 1.1f;   // the throw's end
    static constexpr float kDamage = 0.4f;                // the hit's end
};
Par Brazo();

// The energy bar: "vida10" (entry) and one state for each trigger "vida9" to "vida0".
engine::AnimatorControllerRef Barra();

// The offspring: "vuelo" (entry), "caida", "tocaSuelo", "quieto", "anda" (by the
// real-number "velocidad"), "punch", "lanza", "seProtege", "damage", "muerte".
struct MomentosCria {
    static constexpr float kTocaSueloEnMarcha = 0.36f;  // walks on after landing
    static constexpr float kQuietoEnMarcha = 0.8f;      // a stand ends by walking on, every pass
    static constexpr float kPunchActivar = 0.125f, kPunchDesactivar = 0.4f, kPunchEnMarcha = 0.5f;
    static constexpr float kLanzaCola = 0.25f, kLanzaDesactivar = 0.6f, kLanzaEnMarcha = 0.8f;
    static constexpr float kSeProtegeFin = 0.7f;
    static constexpr float kDamageFin = 0.7f;           // PuedeRecibirDamage
    static constexpr float kMuerte = 0.6f;
};
Par Cria();
// The offspring's own `anim`: "reposo", and "punch", during which its solid body
// is off so the punched player is not shoved by it too.
struct MomentosPunchRaiz {
    static constexpr float kHabilitar = 0.5f;
};
engine::AnimatorControllerRef CriaRaiz();
// The electric shield's crackle.
engine::AnimatorControllerRef Electrico();

// The showcase figure: it stands, walks, whips its tail (ActivarColas, then
// DesactivarColas) and punches, round and round.
struct MomentosEscaparate {
    static constexpr float kActivarColas = 0.25f, kDesactivarColas = 0.7f;
};
Par Escaparate();

}  // namespace content::boss_clips
