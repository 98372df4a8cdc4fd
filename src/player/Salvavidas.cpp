/*
 * Plays a sound as the lifebuoy starts, then lets one table, searched by the tag of whatever it
 * touches, decide the points, the operation called on the target and whether the lifebuoy goes.
 * TriggerTags is built from the same table, so both agree on the targets.
 */
#include "player/Salvavidas.hpp"

#include "flow/GameManager.hpp"
#include "platform/Engine.hpp"
#include "platform/physics/Collider.hpp"

namespace {

constexpr Impacto kTabla[] = {
    {"Nino", 100, false, "SeSalva", true},
    {"Tiburon", 75, false, "Muerte", true},
    {"Mono", 125, false, "Muerte", true},
    {"Caracola", 50, false, "Muerte", true},
    {"Galapago", 150, false, "Damage", true},
    {"Torero", 25, false, "InstanciarItem", true},
    {"catulu", 0, false, "Damage", false},  // the boss only takes the blow; the lifebuoy flies on
    {"miniCatulu", 0, false, "", false},
};

}  // namespace

std::span<const Impacto> Salvavidas::Tabla() { return kTabla; }

void Salvavidas::OnStart() {
    if (auto* s = miAudio.get(); s && audio_) s->PlayOneShot(audio_);
}

void Salvavidas::FrameStep() {
    // Removes a lifebuoy that no hit has removed, once it is below -8.
    if (transform().position().y < kFondo) Destroy(gameObject());
}

std::span<const std::string_view> Salvavidas::TriggerTags() const {
    static const std::vector<std::string_view> tags = engine::TagsOfRows(kTabla);
    return tags;
}

void Salvavidas::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& objetivo = other.gameObject();
    const Impacto* fila = BuscarImpacto(kTabla, objetivo.tag);
    // A tag without a row has no effect at all.
    if (!fila) return;
    if (fila->puntos != 0)
        if (auto* gm = GameManager::Instance()) gm->RedibujarScore(fila->puntos);
    if (!fila->operacion.empty()) LlamarOperacion(objetivo, fila->operacion);
    if (fila->retira) Destroy(gameObject());
}
