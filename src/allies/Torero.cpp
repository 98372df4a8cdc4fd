#include "allies/Torero.hpp"

#include <array>

#include "flow/RunTally.hpp"
#include "platform/Engine.hpp"
#include "platform/navigation/NavMeshAgent.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Rigidbody.hpp"

namespace {

// Walking speeds, m/s: an integer 5..6 to rush in; after each pause a real in
// [0.75, 3]; 3 to walk off.
constexpr int kVelocidadMin = 5, kVelocidadMaxExcl = 7;
constexpr float kVelocidadLentaMin = 0.75f, kVelocidadLentaMax = 3.f;
constexpr float kVelocidadSalida = 3.f;
// Pauses: the first at 3.75 s, then every 10 s, each 4 or 5 s long.
constexpr float kPrimeraPausa = 3.75f, kPeriodoPausa = 10.f;
constexpr int kPausaMin = 4, kPausaMaxExcl = 6;
constexpr float kOportunidad = 30.f;  // seconds of following before he leaves
constexpr float kBajoJugador = 0.9f;  // he walks this far below the player's centre, at its feet
// The fall: hidden after 0.54 s, gone 0.2 s after that.
constexpr float kOcultar = 0.54f, kRetirada = 0.2f;
// A navigation agent slows over its last stretch and stops a hair short of its
// destination: within this of the exit line he has reached it.
constexpr float kLlegadaSalida = 0.05f;

// The cheer's pitch by the counter's value before the cheer.
constexpr std::array<float, 4> kTonoOle{1.05f, 1.2f, 1.35f, 1.5f};
constexpr int kOleVuelta = 5;  // the counter comes back to 1 here

// Draw orders of shadow, carried bag, mask and base: in front of the player
// while he is lower on the beach than the player, behind it otherwise.
struct Capas {
    int sombra, bolsa, mascara, base;
};
constexpr Capas kDelante{2, 3, 4, 5}, kDetras{-3, -2, -1, 0};

}  // namespace

Torero::Torero() {
    Expose("CambiarVelocidad", [this] { CambiarVelocidad(); });
    Expose("CambiarVelocidadDeNuevo", [this] { CambiarVelocidadDeNuevo(); });
    Expose("AdiosOportunidad", [this] { AdiosOportunidad(); });
    Expose("InstanciarItem", [this] { InstanciarItem(); });
    Expose("DesactivarObjeto", [this] { DesactivarObjeto(); });
}

void Torero::OnCreate() {
    if (auto* a = gameObject().GetComponent<engine::NavMeshAgent>())
        amigo = engine::Ref<engine::NavMeshAgent>(std::static_pointer_cast<engine::NavMeshAgent>(a->shared_from_this()));
    if (auto* b = gameObject().GetComponent<engine::Rigidbody>())
        rb = engine::Ref<engine::Rigidbody>(std::static_pointer_cast<engine::Rigidbody>(b->shared_from_this()));
    RunTally::Contar(engine(), "bullfighters", "spawned");
}

void Torero::OnStart() {
    velocidad = static_cast<float>(random().Range(kVelocidadMin, kVelocidadMaxExcl));
    lugarMuerte = random().Range(1, 3);
    const int color = random().Range(0, static_cast<int>(colorMascaraRango.size()));
    if (auto* sp = mascaraSp.get(); sp && !colorMascaraRango.empty())
        sp->color = colorMascaraRango[static_cast<std::size_t>(color)];
    if (engine::GameObject* j = Find("Jugador")) jugador = j->ref();
    if (auto* a = amigo.get()) {
        a->updateRotation = false;
        a->updateUpAxis = false;
    }
    InvokeRepeating("CambiarVelocidad", kPrimeraPausa, kPeriodoPausa);
    Invoke("AdiosOportunidad", kOportunidad);
}

void Torero::CambiarVelocidad() {
    velocidad = 0;
    Invoke("CambiarVelocidadDeNuevo", static_cast<float>(random().Range(kPausaMin, kPausaMaxExcl)));
}

void Torero::CambiarVelocidadDeNuevo() { velocidad = random().Range(kVelocidadLentaMin, kVelocidadLentaMax); }

void Torero::AdiosOportunidad() { estaOperativo = false; }

bool Torero::EnLaSalida(float x) const {
    return lugarMuerte == 1 ? x <= -kSalidaX + kLlegadaSalida : x >= kSalidaX - kLlegadaSalida;
}

void Torero::FrameStep() {
    const glm::vec3 p = transform().position();
    engine::GameObject* j = jugador.get();
    const glm::vec3 pj = j ? j->transform().position() : glm::vec3(0.f);
    engine::NavMeshAgent* a = amigo.get();
    if (estaOperativo) {
        if (a && j) a->SetDestination(pj - glm::vec3(0.f, kBajoJugador, 0.f));
    } else {
        if (a) a->SetDestination(glm::vec3(lugarMuerte == 1 ? -kSalidaX : kSalidaX, kSalidaY, 0.f));
        velocidad = kVelocidadSalida;
        if (EnLaSalida(p.x) && !gameObject().destroyRequested()) {
            Destroy(gameObject());
            if (puedeInstanciarItem) RunTally::Contar(engine(), "bullfighters", "left");  // not one fallen on the way
        }
    }

    for (auto* anim : {mascaraAnim.get(), baseAnim.get()})
        if (anim) anim->SetFloat("velocidad", velocidad);
    if (a) a->SetSpeed(velocidad);

    GestorCapas(p.y <= pj.y);
    Voltear(estaOperativo ? p.x > pj.x : lugarMuerte == 1);
}

void Torero::GestorCapas(bool delante) {
    const Capas& c = delante ? kDelante : kDetras;
    if (auto* sp = sombraSp.get()) sp->sortingOrder = c.sombra;
    if (auto* sp = ItemSp.get()) sp->sortingOrder = c.bolsa;
    if (auto* sp = mascaraSp.get()) sp->sortingOrder = c.mascara;
    if (auto* sp = baseSp.get()) sp->sortingOrder = c.base;
}

void Torero::Voltear(bool volteado) {
    for (auto* sp : {ItemSp.get(), mascaraSp.get(), baseSp.get(), sombraSp.get()})
        if (sp) sp->flipX = volteado;
}

void Torero::OnTriggerEnter(engine::Collider& other) {
    const std::string& tag = other.gameObject().tag;
    if (tag == "escudo" || tag == "escudoDos") InstanciarItem();
}

void Torero::InstanciarItem() {
    if (!puedeInstanciarItem) return;
    puedeInstanciarItem = false;
    ReproducirOle();
    const glm::vec3 p = transform().position();
    Instantiate(puntosTorero, p);
    Instantiate(item, p);
    if (auto* b = rb.get()) b->SetBodyType(engine::BodyType::Static);
    velocidad = 0;
    gameObject().tag = "Neutralizado";
    for (auto* anim : {baseAnim.get(), mascaraAnim.get()})
        if (anim) anim->SetTrigger("muere");
    if (engine::GameObject* b = bolsaItem.get()) b->SetActive(true);
    Invoke("DesactivarObjeto", kOcultar);
    RunTally::Contar(engine(), "bullfighters", "hit");
}

void Torero::ReproducirOle() {
    const int antes = miValor++;
    if (miValor == kOleVuelta)
        miValor = 1;
    else if (antes >= 0 && antes < static_cast<int>(kTonoOle.size()))
        if (auto* s = miAudio.get()) s->SetPitch(kTonoOle[static_cast<std::size_t>(antes)]);
    if (auto* s = miAudio.get(); s && miClip) s->PlayOneShot(miClip);
}

void Torero::DesactivarObjeto() {
    for (auto* o : {shadow.get(), bolsaItem.get(), mascara.get(), base_.get()})
        if (o) o->SetActive(false);
    Destroy(gameObject(), kRetirada);
}

void Torero::OnDestroy() { RunTally::Contar(engine(), "bullfighters", "removed"); }
