/*
 * Turns a touch on a pickup into its effect through a table indexed by the pickup's type.
 * OnTriggerEnter filters by tag, hands the row's function the three singletons, then schedules the
 * bag's removal and counts the pickup under the row's name. Nombre reads the same table, so the
 * names it returns match those counted.
 */
#include "allies/powerups.hpp"

#include <array>

#include "flow/GameManager.hpp"
#include "flow/RunTally.hpp"
#include "platform/Engine.hpp"
#include "platform/physics/Collider.hpp"
#include "player/Jugador.hpp"
#include "spawning/ArrojarObjetos.hpp"

namespace {

// What touches a pickup: the player's body, and its shot collider in either of
// its tags (the second one during the invulnerability after a blow).
constexpr std::array<std::string_view, 3> kRecogen{"Jugador", "colisionadorDisparos", "puedeRecibirItem"};

// The lambdas capture nothing, so they fit a plain function pointer; each row must check for null
// the targets it uses.
struct Efecto {
    std::string_view nombre;
    void (*aplicar)(GameManager*, Jugador*, ArrojarObjetos*);
};

// By type, in the order of tipoItem.
const std::array<Efecto, 5> kEfectos{{
    {"health",
     [](GameManager* gm, Jugador* j, ArrojarObjetos*) {
         if (gm) gm->SumarSalud();
         if (j) j->LanzarCorazonUp();
     }},
    {"time", [](GameManager* gm, Jugador*, ArrojarObjetos*) {
         if (gm) gm->RestablecerTiempo();
     }},
    {"shield", [](GameManager*, Jugador* j, ArrojarObjetos*) {
         if (j) j->ActivarEscudo();
     }},
    {"helicopter",
     [](GameManager* gm, Jugador*, ArrojarObjetos* a) {
         if (gm) gm->AvisoHelicoptero();
         if (a) a->LanzarHelicoptero();
     }},
    {"life",
     [](GameManager* gm, Jugador* j, ArrojarObjetos*) {
         if (gm) gm->SumarVida();
         if (j) j->LanzarCorazonUp();
     }},
}};

}  // namespace

// A value outside the table throws std::out_of_range here, whereas OnTriggerEnter ignores it.
std::string_view powerups::Nombre(tipoItem tipo) { return kEfectos.at(static_cast<std::size_t>(tipo)).nombre; }

std::span<const std::string_view> powerups::TriggerTags() const {
    return kRecogen;
}

void powerups::OnTriggerEnter(engine::Collider& other) {
    const std::string& tag = other.gameObject().tag;
    bool recoge = false;
    for (std::string_view t : kRecogen) recoge = recoge || tag == t;
    // A negative type wraps to a huge index, so the one upper bound below rejects it as it does 5.
    const auto i = static_cast<std::size_t>(itemActual);
    if (!recoge || tomado_ || i >= kEfectos.size()) return;
    // From here the pickup is spent and counted, even if its effect finds no target.
    tomado_ = true;
    kEfectos[i].aplicar(GameManager::Instance(), Jugador::Instance(), ArrojarObjetos::Instance());
    if (engine::GameObject* bolsa = itemBase.get()) Destroy(*bolsa, kRetiroBolsa);
    RunTally::Contar(engine(), "pickups", kEfectos[i].nombre);
}
