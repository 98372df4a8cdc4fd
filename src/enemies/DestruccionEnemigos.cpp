#include "enemies/DestruccionEnemigos.hpp"

#include "flow/GameManager.hpp"
#include "flow/RunTally.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/physics/Collider.hpp"
#include "player/Impacto.hpp"

namespace {

// Tested in this order; no call turns a tag into one further down, so one entry
// meets one row at most. The conch's 50 are the zone's; the others add their own.
constexpr DestruccionEnemigos::Caso kTabla[] = {
    {"Caracola", 50, "Muerte", false, ""},
    {"Pina", 0, "", true, "pineapples_stopped"},
    {"Galapago", 0, "Muerte", false, ""},
    {"Neutralizado", 0, "", true, ""},
    {"Torero", 0, "InstanciarItem", false, ""},
    {"catulu", 0, "Muerte", false, ""},
    {"miniCatulu", 0, "Muerte", false, ""},
};

}  // namespace

std::span<const DestruccionEnemigos::Caso> DestruccionEnemigos::Tabla() { return kTabla; }

std::span<const std::string_view> DestruccionEnemigos::TriggerTags() const {
    static const std::vector<std::string_view> tags = engine::TagsOfRows(kTabla);
    return tags;
}

void DestruccionEnemigos::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& objetivo = other.gameObject();
    // Already on its way out (cleared by an earlier entry of this step, through
    // another of its colliders): cleared once.
    if (objetivo.destroyRequested()) return;
    for (const Caso& c : kTabla) {
        if (objetivo.tag != c.tag) continue;
        if (c.puntos != 0)
            if (GameManager* gm = GameManager::Instance()) gm->RedibujarScore(c.puntos);
        if (!c.operacion.empty()) LlamarOperacion(objetivo, c.operacion);
        if (c.retira) Destroy(objetivo);
        if (!c.cuenta.empty()) RunTally::Contar(engine(), c.cuenta);
        Destroy(gameObject(), kCierre);
        return;
    }
}
