#include "enemies/Tiburon.hpp"

#include <array>

#include "allies/Nino.hpp"
#include "enemies/Propio.hpp"
#include "enemies/Vuelo.hpp"
#include "flow/RunTally.hpp"
#include "platform/Engine.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/navigation/NavMeshAgent.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/SpriteRenderer.hpp"

namespace {

// Roaming: the period is an integer 5..9 s, the speed an integer 1..2, the point
// x an integer -8..7 and y a real in [-4.5, -1.5].
constexpr float kPrimerDestino = 1.f;  // s after start
constexpr int kPeriodoMin = 5, kPeriodoMaxExcl = 10;
constexpr int kVelocidadMin = 1, kVelocidadMaxExcl = 3;
constexpr int kXMin = -8, kXMaxExcl = 8;
constexpr float kYMin = -4.5f, kYMax = -1.5f;

constexpr float kAlcanceMordisco = 0.5f;

// Death sequence waits, s.
constexpr float kEsperaPuntos = 0.34f, kEsperaEfecto = 0.05f, kRetiroMuerte = 0.09f;

// Draw order by height: lower is nearer, drawn in front; above the last band it
// is left as it was.
struct Banda {
    float hasta;  // heights at most this
    int orden;
};
constexpr std::array<Banda, 3> kCapas{{{-4.f, 5}, {-2.5f, 4}, {-1.f, 3}}};

}  // namespace

Tiburon::Tiburon() {
    Expose("Muerte", [this] { Muerte(); });
    Expose("CambiandoDePosicion", [this] { CambiandoDePosicion(); });
}

void Tiburon::OnCreate() {
    enemigo_ = Propio<engine::NavMeshAgent>(gameObject());
    anim = Propio<engine::Animator>(gameObject());
    rb = Propio<engine::Rigidbody>(gameObject());
    sp_ = Propio<engine::SpriteRenderer>(gameObject());
    capas_ = Propio<engine::SortingGroup>(gameObject());
}

void Tiburon::OnStart() {
    if (engine::GameObject* j = FindWithTag("Jugador")) jugador = j->ref();
    if (auto* a = enemigo_.get()) {
        a->updateRotation = false;
        a->updateUpAxis = false;
    }
    periodo_ = static_cast<float>(random().Range(kPeriodoMin, kPeriodoMaxExcl));
    InvokeRepeating("CambiandoDePosicion", kPrimerDestino, periodo_);
}

void Tiburon::CambiandoDePosicion() {
    const int velocidad = random().Range(kVelocidadMin, kVelocidadMaxExcl);
    if (auto* a = enemigo_.get()) a->SetSpeed(static_cast<float>(velocidad));
    if (!noVaPorNino) return;
    const int x = random().Range(kXMin, kXMaxExcl);
    const float y = random().Range(kYMin, kYMax);
    if (auto* a = enemigo_.get()) a->SetDestination(glm::vec3(static_cast<float>(x), y, 0.f));
}

void Tiburon::FrameStep() { GestorCapas(); }

void Tiburon::GestorCapas() {
    const glm::vec3 p = transform().position();
    if (auto* g = capas_.get())
        for (const Banda& b : kCapas)
            if (p.y <= b.hasta) {
                g->sortingOrder = b.orden;
                break;
            }
    if (!noVaPorNino) return;
    engine::GameObject* j = jugador.get();
    auto* sp = sp_.get();
    if (!j || !sp) return;
    const float xj = j->transform().position().x;
    if (p.x < xj) sp->flipX = true;
    else if (p.x > xj) sp->flipX = false;
}

bool Tiburon::Muerde(glm::vec2 tiburon, glm::vec2 nino) {
    return tiburon.y - nino.y < kAlcanceMordisco && tiburon.x - nino.x < kAlcanceMordisco;
}

// No guard on the state: a shark that has bitten or is dying still turns to a
// swimmer it touches, and bites it too if it can.
void Tiburon::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& nino = other.gameObject();
    if (!nino.CompareTag("Nino")) return;
    noVaPorNino = false;
    const glm::vec3 pn = nino.transform().position();
    if (auto* a = enemigo_.get()) a->SetDestination(pn);
    const glm::vec3 p = transform().position();
    if (auto* sp = sp_.get()) {
        if (p.x < pn.x) sp->flipX = true;
        else if (p.x > pn.x) sp->flipX = false;
    }
    if (!Muerde(p, pn)) return;
    gameObject().tag = "Neutralizado";
    if (auto* a = anim.get()) a->SetTrigger("ataque");
    if (auto* n = nino.GetComponent<Nino>()) n->InvocarNinoTiburon();
    Destroy(gameObject(), kRetiroMordisco);
}

// The agent and the roaming call go on until the shark is gone.
void Tiburon::Muerte() {
    noVaPorNino = false;
    gameObject().tag = "Neutralizado";
    if (auto* a = anim.get()) a->SetTrigger("volar");
    if (auto* b = rb.get()) LanzarPorLosAires(*b, transform(), fuerzaRb, torqueRb);
    if (!muerteContada_) {
        muerteContada_ = true;
        RunTally::Contar(engine(), "kills", "shark");
    }
    StartCoroutine("InstanciaDeParticulas", InstanciaDeParticulas());
}

engine::Routine Tiburon::InstanciaDeParticulas() {
    if (controlPuntosTiburon) {
        Instantiate(PuntosTiburon, transform().position());
        controlPuntosTiburon = false;
    }
    co_await engine::Wait{kEsperaPuntos};
    if (controlEfectoParticulas) {
        Instantiate(EfectoParticulas, transform().position());
        controlEfectoParticulas = false;
    }
    co_await engine::Wait{kEsperaEfecto};
    Destroy(gameObject(), kRetiroMuerte);
}
