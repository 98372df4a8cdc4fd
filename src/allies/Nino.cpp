/*
 * Runs one swimmer from its random colours and wandering to one of its endings, and counts the
 * result. A repeating timer picks new speeds and targets, while the frame step keeps draw order
 * and facing up to date. The endings are called from outside or by timer, each behind its own
 * flag. A loss removes the swimmer after a short delay; a rescue only clears estadoNino, after
 * which the physics step steers it to the exit and removes it there. OnDestroy then sorts it into
 * the run's counters.
 */
#include "allies/Nino.hpp"

#include <array>
#include <memory>

#include "allies/NinoEstadisticas.hpp"
#include "flow/GameManager.hpp"
#include "platform/Engine.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/navigation/NavMeshAgent.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "presentation/EfectoPuntos.hpp"

namespace {

// The order matters here and for Willy: OnStart tints index 0 with the head colours and index 1
// with the body colours. The third part gets no tint, only the animation triggers.
constexpr std::array<const char*, 3> kPartesNino{"ninoCabeza", "ninoCuerpo", "ninoNormal"};
constexpr std::array<const char*, 3> kPartesWilly{"willyCabeza", "willyCuerpo", "willyNormal"};

// Speeds and wander ranges: integers 2..5, x an integer -5..4, y a real in [-4.5, 0].
constexpr int kVelocidadMin = 2, kVelocidadMaxExcl = 6;
constexpr int kXMin = -5, kXMaxExcl = 5;
constexpr float kYMin = -4.5f, kYMax = 0.f;
constexpr int kPeriodoMin = 1, kPeriodoMaxExcl = 5;
constexpr float kVelocidadSalida = 8.f;
constexpr float kRetiroPerdido = 0.4f;
constexpr float kEsperaTiburon = 0.5f;
constexpr int kPuntosPerdidos = 25;

// Draw order by height: lower is nearer, drawn in front. Above the last band the
// order is left as it was.
struct Banda {
    float hasta;  // heights at most this
    int orden;
};
// Heights must ascend, since the first band that fits wins: y -3 is above -4 but within -2.5, so
// it gets order 4.
constexpr std::array<Banda, 3> kCapas{{{-4.f, 5}, {-2.5f, 4}, {-1.f, 3}}};

// Searches depth first below t, not t itself, and returns the first match, or null.
engine::GameObject* BuscarEnHijos(engine::Transform& t, const char* nombre) {
    for (engine::Transform* hijo : t.children()) {
        if (hijo->gameObject().name == nombre) return &hijo->gameObject();
        if (auto* o = BuscarEnHijos(*hijo, nombre)) return o;
    }
    return nullptr;
}

void Tintar(engine::GameObject* parte, const engine::ColorRange& rango, engine::Random& azar) {
    if (rango.empty()) return;
    // Drawn before the part is checked, so a missing part uses up the same random number and later
    // draws do not shift.
    const int i = azar.Range(0, static_cast<int>(rango.size()));
    if (!parte) return;
    if (auto* sp = parte->GetComponent<engine::SpriteRenderer>()) sp->color = rango[static_cast<std::size_t>(i)];
}

}  // namespace

// The timers find methods by these strings, so they must match the names given to Invoke,
// InvokeRepeating and CancelInvoke.
Nino::Nino() {
    Expose("CambiandoDePosicion", [this] { CambiandoDePosicion(); });
    Expose("SeSalva", [this] { SeSalva(); });
    Expose("InvocarNinoTiburon", [this] { InvocarNinoTiburon(); });
    Expose("NinoTiburon", [this] { NinoTiburon(); });
    Expose("NinoSeHunde", [this] { NinoSeHunde(); });
}

void Nino::OnCreate() {
    if (auto* a = gameObject().GetComponent<engine::NavMeshAgent>())
        nino = engine::Ref<engine::NavMeshAgent>(std::static_pointer_cast<engine::NavMeshAgent>(a->shared_from_this()));
    if (auto* s = NinoEstadisticas::De(engine())) ++s->aparecidos;
}

void Nino::OnStart() {
    if (engine::GameObject* j = FindWithTag("Jugador")) jugador = j->ref();
    if (auto* g = gameObject().GetComponent<engine::SortingGroup>())
        capas = engine::Ref<engine::SortingGroup>(std::static_pointer_cast<engine::SortingGroup>(g->shared_from_this()));
    if (auto* a = nino.get()) {
        a->updateRotation = false;
        a->updateUpAxis = false;
    }
    if (esNino) {
        Tintar(Parte(kPartesNino[0]), colorCabezaRango, random());
        Tintar(Parte(kPartesNino[1]), colorCuerpoRango, random());
    }
    if (esWilly) {
        Tintar(Parte(kPartesWilly[0]), colorCabezaRango, random());
        Tintar(Parte(kPartesWilly[1]), colorCuerpoRango, random());
    }
    const int velocidad = random().Range(kVelocidadMin, kVelocidadMaxExcl);
    if (auto* a = nino.get()) a->SetSpeed(static_cast<float>(velocidad));
    // The period, 1 to 4 whole seconds, is drawn once and kept; speed and target are drawn anew at
    // each call.
    InvokeRepeating("CambiandoDePosicion", 0, static_cast<float>(random().Range(kPeriodoMin, kPeriodoMaxExcl)));
}

void Nino::CambiandoDePosicion() {
    const int velocidad = random().Range(kVelocidadMin, kVelocidadMaxExcl);
    const int x = random().Range(kXMin, kXMaxExcl);
    const float y = random().Range(kYMin, kYMax);
    if (auto* a = nino.get()) {
        a->SetSpeed(static_cast<float>(velocidad));
        a->SetDestination(glm::vec3(static_cast<float>(x), y, 0.f));
    }
}

void Nino::FrameStep() { GestorCapas(); }

void Nino::GestorCapas() {
    const glm::vec3 p = transform().position();
    if (auto* g = capas.get())
        for (const Banda& b : kCapas)
            if (p.y <= b.hasta) {
                g->sortingOrder = b.orden;
                break;
            }
    // Faces the player: flipped while the player is to its right.
    engine::GameObject* j = jugador.get();
    if (!j) return;
    // At equal x it is not flipped.
    const bool volteado = p.x < j->transform().position().x;
    for (const auto* parte : {&ninoCabeza, &ninoCuerpo, &ninoNormal})
        if (engine::GameObject* o = parte->get())
            if (auto* sp = o->GetComponent<engine::SpriteRenderer>()) sp->flipX = volteado;
}

void Nino::PhysicsStep() {
    if (!estadoNino) {
        // The wandering timer is cancelled first, or its next call would replace the exit as
        // destination.
        CancelInvoke("CambiandoDePosicion");
        if (auto* a = nino.get()) a->SetDestination(glm::vec3(kSalidaX, kSalidaY, 0.f));
    }
    // The exit at y -6.2 lies 0.1 below this line, so a saved swimmer crosses it before arriving.
    // The test does not ask for a rescue: whatever is this low goes.
    if (transform().position().y <= kAlturaRetirada && !gameObject().destroyRequested()) {
        salioDelAgua_ = true;
        Destroy(gameObject());
    }
}

// OnDestroy reads controlSeSalva as the mark of a rescue, so only this method may clear it.
void Nino::SeSalva() {
    if (!controlSeSalva) return;
    controlSeSalva = false;
    if (auto* gm = GameManager::Instance()) gm->RedibujarVidasSalvadas(1);
    if (engine::GameObject* barra = gestorEnergia.get()) barra->SetActive(false);
    DispararEnPartes("seSalva");
    PonerASalvo();
}

void Nino::PonerASalvo() {
    if (!controlPonerASalvo) return;
    controlPonerASalvo = false;
    if (!audioNino.empty()) {
        const int i = random().Range(0, static_cast<int>(audioNino.size()));
        if (auto* s = miAudio.get()) s->PlayOneShot(audioNino[static_cast<std::size_t>(i)]);
    }
    Instantiate(PuntosNino, transform().position());
    gameObject().tag = "Neutralizado";
    if (auto* a = nino.get()) a->SetSpeed(kVelocidadSalida);
    // Hands the swimmer to PhysicsStep, which sends it to the exit from its next run on.
    estadoNino = false;
}

void Nino::NinoSeHunde() {
    if (!controlNinoSeHunde) return;
    controlNinoSeHunde = false;
    Perdido("seHunde", false);
    // The first loss recorded stays: if a shark ending follows, its penalties apply too, but the
    // swimmer still counts as drowned.
    if (final_ == Final::Ninguno) final_ = Final::Ahogado;
}

void Nino::InvocarNinoTiburon() {
    if (!puedeInvocar) return;
    puedeInvocar = false;
    // A rescue during this half second does not cancel the call, so the shark ending still follows
    // if the swimmer still exists.
    Invoke("NinoTiburon", kEsperaTiburon);
}

void Nino::NinoTiburon() {
    if (!controlNinoTiburon) return;
    controlNinoTiburon = false;
    Perdido("tiburon", true);
    if (final_ == Final::Ninguno) final_ = Final::Llevado;
}

// Drowned or taken: the count and the score go down, negative points show, and
// the swimmer goes 0.4 s later.
void Nino::Perdido(const char* disparador, bool grito) {
    if (auto* gm = GameManager::Instance()) {
        gm->RedibujarVidasSalvadasParaMal(1);
        gm->RedibujarScoreParaMal(kPuntosPerdidos);
    }
    engine::GameObject* puntos = Instantiate(PuntosNinoNegativos, transform().position());
    if (grito && puntos)
        if (auto* efecto = puntos->GetComponent<EfectoPuntos>()) efecto->SonarAudio();
    if (engine::GameObject* barra = gestorEnergia.get()) barra->SetActive(false);
    DispararEnPartes(disparador);
    // The delay leaves the object in place while its parts react to the trigger.
    Destroy(gameObject(), kRetiroPerdido);
}

void Nino::DispararEnPartes(const char* disparador) {
    auto disparar = [&](const std::array<const char*, 3>& nombres) {
        for (const char* nombre : nombres)
            if (engine::GameObject* o = Parte(nombre))
                if (auto* anim = o->GetComponent<engine::Animator>()) anim->SetTrigger(disparador);
    };
    if (esNino) disparar(kPartesNino);
    if (esWilly) disparar(kPartesWilly);
}

// Searches the children anew at each call, so a null result means no part has that name at that
// moment.
engine::GameObject* Nino::Parte(const char* nombre) const { return BuscarEnHijos(transform(), nombre); }

void Nino::OnDestroy() {
    NinoEstadisticas* s = NinoEstadisticas::De(engine());
    if (!s) return;
    ++s->retirados;
    Final f = final_;
    // A rescued swimmer counts as saved if it crossed the exit line, even with a loss recorded, or
    // if no loss was recorded. Rescued, then taken before the line, it stays Llevado; never
    // rescued and with no loss, it falls to sinFinal.
    if (!controlSeSalva && (salioDelAgua_ || f == Final::Ninguno)) f = Final::Salvado;
    switch (f) {
        case Final::Salvado: ++s->salvados; break;
        case Final::Ahogado: ++s->ahogados; break;
        case Final::Llevado: ++s->llevados; break;
        case Final::Ninguno: ++s->sinFinal; break;
    }
}
