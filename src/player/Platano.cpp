#include "player/Platano.hpp"

#include "flow/GameManager.hpp"
#include "platform/Engine.hpp"
#include "platform/physics/Collider.hpp"

namespace {

constexpr float kAlturaMinimaJugador = 0.7f;  // at or below, the player stands at the water
constexpr float kCaida = 0.8f;                // how far below the player the sand is
constexpr float kRetiroArena = 0.01f;
constexpr float kRetiroAgua = 3.f;

constexpr Impacto kTabla[] = {
    {"Caracola", 50, true, "Muerte", true},
    {"Tiburon", 75, false, "Muerte", true},
    {"Mono", 125, false, "Muerte", true},
    {"Galapago", 0, true, "Damage", true},
    {"Torero", 25, false, "InstanciarItem", true},
    {"catulu", 0, true, "Damage", true},
    {"miniCatulu", 0, false, "", false},
};

}  // namespace

std::span<const Impacto> Platano::Tabla() { return kTabla; }

bool Platano::EnLaArena(float yPlatano, float yJugador) {
    return yPlatano <= yJugador - kCaida && yJugador > kAlturaMinimaJugador;
}

void Platano::OnCreate() {
    if (engine::GameObject* j = FindWithTag("Jugador")) jugador = j->ref();
}

void Platano::OnStart() {
    if (auto* s = miAudio.get(); s && audio_) s->PlayOneShot(audio_);
}

// Every step on the sand in which time passes splats and schedules a removal;
// the first removal that falls due removes the banana. In the water only the first step's removal can
// ever come first, so later steps add none.
void Platano::FrameStep() {
    engine::GameObject* j = jugador.get();
    if (j && EnLaArena(transform().position().y, j->transform().position().y)) {
        // Paused (no time passes), the removal waits: a splat every frame of the pause would pile up.
        if (time().deltaTime == 0) return;
        Salpicar();
        Destroy(gameObject(), kRetiroArena);
    } else if (!retiroAguaPuesto) {
        retiroAguaPuesto = true;
        Destroy(gameObject(), kRetiroAgua);
    }
}

std::span<const std::string_view> Platano::TriggerTags() const {
    static const std::vector<std::string_view> tags = engine::TagsOfRows(kTabla);
    return tags;
}

void Platano::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& objetivo = other.gameObject();
    const Impacto* fila = BuscarImpacto(kTabla, objetivo.tag);
    if (!fila) return;
    if (fila->puntos != 0)
        if (auto* gm = GameManager::Instance()) gm->RedibujarScore(fila->puntos);
    if (fila->efecto) Salpicar();
    if (!fila->operacion.empty()) LlamarOperacion(objetivo, fila->operacion);
    if (fila->retira) Destroy(gameObject());
}

void Platano::Salpicar() {
    if (efectoPlatano.empty()) return;
    Instantiate(efectoPlatano, transform().position(), transform().rotation());
}
