/*
 * Runs the boss: it follows the player, draws an attack at random every few seconds, takes hits
 * and comes apart when its health is gone. Each attack only lowers its own flag and starts clips;
 * exposed methods then release the offspring, switch the arm colliders and raise the flags again.
 * The flag puedeDamage joins hits and attacks, since a hit clears it and FrameStep stops attacking
 * until RestablecerDamage sets it back. Health falls only in Damage, which leads to Muerte at
 * zero.
 */
#include "boss/catulu.hpp"
#include "presentation/Sacudida.hpp"

#include <array>

#include "boss/accesoCatulu.hpp"
#include "flow/GameManager.hpp"
#include "flow/RunTally.hpp"
#include "platform/Engine.hpp"
#include "platform/input/Input.hpp"
#include "platform/navigation/NavMeshAgent.hpp"
#include "platform/physics/CapsuleCollider.hpp"
#include "platform/physics/Rigidbody.hpp"

namespace {

constexpr float kVelocidadInicial = 3.f;   // m/s at full health
constexpr float kVelocidadPorGolpe = 0.1f; // faster by this for every point lost
constexpr float kVentanaDamage = 3.f;      // s untouchable after a hit
constexpr float kPausaMin = 2.5f, kPausaMax = 3.5f;  // s between attacks
constexpr float kRetiro = 0.5f;            // s from death to removal
constexpr float kImpulsoBrazo = 3.5f;      // along the left arm's right axis
constexpr float kTorqueBrazo = 180.f;

// The energy bar's trigger for each health left, 0 to 9.
constexpr std::array<const char*, 10> kNiveles{"vida0", "vida1", "vida2", "vida3", "vida4",
                                               "vida5", "vida6", "vida7", "vida8", "vida9"};

// Turns a raw component pointer into a Ref through the object's own shared pointer, so the
// component must already be owned by one. Null gives an empty Ref.
template <class T>
engine::Ref<T> RefDe(T* c) {
    if (!c) return {};
    return engine::Ref<T>(std::static_pointer_cast<T>(c->shared_from_this()));
}

// This helper and the two below skip an empty reference, so a boss with a part missing still
// works.
void Disparar(const engine::Ref<engine::Animator>& a, const char* trigger) {
    if (engine::Animator* anim = a.get()) anim->SetTrigger(trigger);
}

void Tintar(const engine::Ref<engine::SpriteRenderer>& sp, engine::Color32 c) {
    if (engine::SpriteRenderer* s = sp.get()) s->color = c;
}

void Activar(const engine::Ref<engine::GameObject>& o, bool on) {
    if (engine::GameObject* g = o.get()) g->SetActive(on);
}

}  // namespace

// The names are looked up as text: Invoke and StartCoroutine below use "RestablecerDamage" and
// "CatuluHaceCosas", so a renamed entry must be changed there too.
catulu::catulu() {
    Expose("Damage", [this] { Damage(); });
    Expose("Muerte", [this] { Muerte(); });
    Expose("LanzaHijos", [this] { LanzaHijos(); });
    Expose("LanzaBrazoIzquierdo", [this] { LanzaBrazoIzquierdo(); });
    Expose("LanzaBrazoDerecho", [this] { LanzaBrazoDerecho(); });
    Expose("InstanciarHijo", [this] { InstanciarHijo(); });
    Expose("ActivarLanzadorHijos", [this] { ActivarLanzadorHijos(); });
    Expose("ReactivarLanzadoresBrazos", [this] { ReactivarLanzadoresBrazos(); });
    Expose("ActivarColisionador", [this] { ActivarColisionador(); });
    Expose("DesactivarColisionador", [this] { DesactivarColisionador(); });
    Expose("RestablecerDamage", [this] { RestablecerDamage(); });
    ExposeRoutine("CatuluHaceCosas", [this] { return CatuluHaceCosas(); });
}

void catulu::OnCreate() {
    miCatulu = RefDe(gameObject().GetComponent<engine::NavMeshAgent>());
    cap_isTr = RefDe(gameObject().GetComponent<engine::CapsuleCollider>());
}

void catulu::OnStart() {
    if (engine::GameObject* j = FindWithTag("Jugador")) jugador = j->ref();
    engine::NavMeshAgent* agente = miCatulu.get();
    if (agente) {
        agente->updateRotation = false;
        agente->updateUpAxis = false;
    }
    // One colour is drawn and shared by the body, both arms and the energy bar, so that they
    // match.
    miColor = random().Pick(colorMask);
    for (auto* sp : {&spMask, &spMask_brazoIzquierdo, &spMask_brazoDerecho, &mascaraBarraEnergia}) Tintar(*sp, miColor);
    if (agente) agente->SetSpeed(kVelocidadInicial);
    RunTally::Contar(engine(), "boss_fights");
}

void catulu::PhysicsStep() {
    if (engine::GameObject* j = jugador.get())
        if (engine::NavMeshAgent* a = miCatulu.get()) {
            const glm::vec3 p = j->transform().position();
            // Only x and z follow the player; the height of the target stays at kLinea.
            a->SetDestination(glm::vec3(p.x, kLinea, p.z));
        }
    // Falling to kFondo removes the boss without Muerte, so it brings no points and counts no
    // kill. The check on destroyRequested avoids asking twice, for example during the delay after
    // a death.
    if (transform().position().y <= kFondo && !gameObject().destroyRequested()) Destroy(gameObject());
}

void catulu::FrameStep() {
    Comportamiento();
    if (teclasDePrueba) AccionesTeclado();
}

// Called every frame, so the routine is started again and again; controlCoroutina makes the
// surplus starts end at once.
void catulu::Comportamiento() {
    if (puedeDamage && transform().position().y > kAlturaAtaque) {
        StartCoroutine("CatuluHaceCosas");
    } else {
        StopCoroutine("CatuluHaceCosas");
        // A routine stopped during its wait never reaches its last line. Without this reset the
        // flag would stay false and the boss would not attack again. It also means that the first
        // start after a pause attacks at once.
        controlCoroutina = true;
    }
}

engine::Routine catulu::CatuluHaceCosas() {
    if (!controlCoroutina) co_return;
    controlCoroutina = false;
    Loteria();
    // The flag stays down during this pause, which is what spaces the attacks 2.5 to 3.5 seconds
    // apart.
    co_await engine::Wait{random().Range(kPausaMin, kPausaMax)};
    controlCoroutina = true;
}

// Draws one attack, or both arms for anything but 0, 1 and 2. A drawn attack whose flag is still
// down does nothing, and the pause in CatuluHaceCosas passes all the same.
void catulu::Loteria() {
    switch (random().Range(0, 4)) {
        case 0: LanzaBrazoIzquierdo(); break;
        case 1: LanzaBrazoDerecho(); break;
        case 2: LanzaHijos(); break;
        default:
            LanzaBrazoIzquierdo();
            LanzaBrazoDerecho();
            break;
    }
}

void catulu::AccionesTeclado() {
    auto* input = engine().GetSubsystem<engine::Input>();
    if (!input) return;
    using engine::Key;
    // The keys call the same methods as the game does, so a hit inside the untouchable window or a
    // throw still under way is ignored here too.
    if (input->GetKeyDown(Key::Q)) Damage();
    if (input->GetKeyDown(Key::W)) LanzaHijos();
    if (input->GetKeyDown(Key::E)) LanzaBrazoIzquierdo();
    if (input->GetKeyDown(Key::R)) LanzaBrazoDerecho();
}

// Starts the clips only; InstanciarHijo creates the offspring. The flag stays down until
// ActivarLanzadorHijos, so a clip that never leads to that call would block this attack for good.
void catulu::LanzaHijos() {
    if (!lanzaHijos) return;
    lanzaHijos = false;
    // Base and mask get the same trigger so that the tinted layer moves with the sprite under it.
    Disparar(animBase, "lanza");
    Disparar(animMask, "lanza");
    if (engine::AudioSource* s = miAudio.get(); s && miAudioClip_lanzaHijo) s->PlayOneShot(miAudioClip_lanzaHijo);
}

// The lowered flag has two uses: it blocks a second throw, and it tells ActivarColisionador that
// this arm is out.
void catulu::LanzaBrazoIzquierdo() {
    if (!lanzaBrazoIzquierdo) return;
    lanzaBrazoIzquierdo = false;
    Disparar(animBase_brazoIzquierdo, "lanza");
    Disparar(animMask_brazoIzquierdo, "lanza");
    if (engine::AudioSource* s = miAudio.get(); s && miAudioClip_lanzaBrazo) s->PlayOneShot(miAudioClip_lanzaBrazo);
}

void catulu::LanzaBrazoDerecho() {
    if (!lanzaBrazoDerecho) return;
    lanzaBrazoDerecho = false;
    Disparar(animBase_brazoDerecho, "lanza");
    Disparar(animMask_brazoDerecho, "lanza");
    if (engine::AudioSource* s = miAudio.get(); s && miAudioClip_lanzaBrazo) s->PlayOneShot(miAudioClip_lanzaBrazo);
}

void catulu::InstanciarHijo() {
    // Without a launch point, the offspring appears at the boss's own position.
    engine::GameObject* punto = lanzadorHijo.get();
    Instantiate(miniCatulu, punto ? punto->transform().position() : transform().position());
}

void catulu::ActivarLanzadorHijos() { lanzaHijos = true; }

// One call frees both arms, whichever was thrown. ActivarColisionador then switches nothing on
// until the next throw.
void catulu::ReactivarLanzadoresBrazos() {
    lanzaBrazoIzquierdo = true;
    lanzaBrazoDerecho = true;
}

// A flag that is down means that arm was thrown, so a resting arm's collider is left as it is.
void catulu::ActivarColisionador() {
    if (!lanzaBrazoIzquierdo) Activar(goColisionadorBrazoIzquierdo, true);
    if (!lanzaBrazoDerecho) Activar(goColisionadorBrazoDerecho, true);
}

// Both go off whatever the flags say, so this also works after the arms have been freed.
void catulu::DesactivarColisionador() {
    Activar(goColisionadorBrazoIzquierdo, false);
    Activar(goColisionadorBrazoDerecho, false);
}

void catulu::DispararEnTodos(const char* trigger) {
    for (auto* a : {&animBase, &animMask, &animBase_brazoIzquierdo, &animMask_brazoIzquierdo, &animBase_brazoDerecho,
                    &animMask_brazoDerecho})
        Disparar(*a, trigger);
}

void catulu::Damage() {
    if (!puedeDamage) return;
    // Cleared before anything else, so that several contacts at once cost one point. It also makes
    // Comportamiento stop the attacks.
    puedeDamage = false;
    if (auto* c = cap_isTr.get()) c->SetEnabled(false);
    if (auto* c = cap_notTr.get()) c->SetEnabled(false);
    --vida;
    // Redrawn before the death test so that the last hit still shows: health 1 becomes 0 and fires
    // "vida0", then Muerte runs. The hurt sound is left out on that hit.
    RedibujarBarraVerde();
    DispararEnTodos("damage");
    if (vida <= 0) {
        vida = 0;
        Muerte();
    } else if (engine::AudioSource* s = miAudio.get(); s && miAudioClip_Damage) {
        s->PlayOneShot(miAudioClip_Damage);
    }
    // Also set on the fatal hit, but the boss is removed 0.5 seconds after death, well before
    // these 3 seconds are over, so it does not become active again.
    Invoke("RestablecerDamage", kVentanaDamage);
}

void catulu::RestablecerDamage() {
    if (auto* c = cap_isTr.get()) c->SetEnabled(true);
    if (auto* c = cap_notTr.get()) c->SetEnabled(true);
    puedeDamage = true;
}

void catulu::RedibujarBarraVerde() {
    // Keeps the index inside the table of ten; for health outside 0 to 9 neither the bar nor the
    // speed changes.
    if (vida < 0 || vida >= static_cast<int>(kNiveles.size())) return;
    Disparar(barraVerde, kNiveles[static_cast<std::size_t>(vida)]);
    // Speed grows as health falls: 9 left gives 3 + 0.1 * 1 = 3.1, 5 left gives 3.5 and 0 left
    // gives 4.
    if (engine::NavMeshAgent* a = miCatulu.get())
        a->SetSpeed(kVelocidadInicial + kVelocidadPorGolpe * static_cast<float>(10 - vida));
}

void catulu::Muerte() {
    // Muerte is exposed as well as called by Damage, so this flag makes sure that points, kill
    // count and explosion come once.
    if (!puedeMorir) return;
    puedeMorir = false;
    if (GameManager* gm = GameManager::Instance()) gm->RedibujarScore(kPuntos);
    RunTally::Contar(engine(), "kills", "boss");
    Sacudir(engine(), Sacudida::Monstruo);
    for (auto* a : {&animBase_brazoIzquierdo, &animMask_brazoIzquierdo, &animBase_brazoDerecho, &animMask_brazoDerecho})
        Disparar(*a, "muerte");
    engine::GameObject* izquierdo = go_brazoIzquierdo.get();
    engine::GameObject* derecho = go_brazoDerecho.get();
    // The arms must leave the boss before it is destroyed, or they would vanish with it after half
    // a second; once loose they last kVidaSuelto seconds.
    for (engine::GameObject* brazo : {izquierdo, derecho})
        if (brazo)
            if (auto* acceso = brazo->GetComponent<accesoCatulu>()) acceso->DesemparentarObjeto();
    // The left arm's axis serves both, so the two fly apart along one line.
    const glm::vec2 eje = izquierdo ? glm::vec2(izquierdo->transform().right()) : glm::vec2(1, 0);
    // Opposite signs send the arms apart and spin them in opposite directions: with the axis (1,
    // 0), the left gets (-3.5, 0) and torque 180, the right (3.5, 0) and torque -180.
    Soltar(izquierdo, -1.f, kTorqueBrazo, eje);
    Soltar(derecho, 1.f, -kTorqueBrazo, eje);
    const glm::vec3 aqui = transform().position();
    Instantiate(explosionCatulu, aqui);
    Instantiate(puntosCatulu, aqui);
    Destroy(gameObject(), kRetiro);
}

// Gives a loose arm a body of its own, then one push and one twist. It adds a new Rigidbody on
// each call, so it relies on Muerte running once; a missing arm is skipped.
void catulu::Soltar(engine::GameObject* brazo, float signo, float torque, glm::vec2 eje) {
    if (!brazo) return;
    auto& rb = brazo->AddComponent<engine::Rigidbody>();
    rb.AddImpulse(eje * (signo * kImpulsoBrazo));
    rb.AddTorqueOnce(torque);
}
