/*
 * Drives one offspring from launch to removal, largely through delayed calls by name. OnStart
 * throws it upward with its nav agent off; Caida and then TocaSuelo land it and hand movement to
 * the agent, which PhysicsStep steers at the player. Attacks arrive through the names exposed in
 * the constructor and are gated by puedeLanzar, which SeProtege clears and RestablecerLanzar sets
 * again. Lost lives, the player's shield and the fifth protection lead to Muerte, which acts once
 * and leaves the removal to MostrarEfecto.
 */
#include "boss/miniCatulu.hpp"

#include "flow/GameManager.hpp"
#include "flow/RunTally.hpp"
#include "platform/Engine.hpp"
#include "platform/input/Input.hpp"
#include "platform/navigation/NavMesh.hpp"
#include "platform/navigation/NavMeshAgent.hpp"
#include "platform/physics/CapsuleCollider.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "player/Jugador.hpp"

namespace {

// The flight out of the monster: an upward impulse under full gravity, the fall
// clip after 1.1 s, the landing 1.19 s after that.
constexpr float kImpulsoSalida = 12.55f;
constexpr float kCaida = 1.1f, kTocaSuelo = 1.19f;
constexpr float kPuedeLanzar = 3.f;        // s after start before its first attack
constexpr float kMasaEnTierra = 100.f;     // landed, the player does not shove it
constexpr float kVelocidadMarcha = 1.f;
// Seconds from SeProtege to the call that allows attacks and protection again.
constexpr float kRestablecerLanzar = 0.65f;
// Seconds between the "punch" and "lanza" triggers of one Lanza.
constexpr float kSubsidiarioLanza = 0.1f;
constexpr float kImpulsoDamage = 2.5f;     // knock-back along its right axis
constexpr float kImpulsoMuerteMin = 2.5f, kImpulsoMuerteMax = 4.f;
// Death to explosion, then explosion to removal: 0.48 + 0.1 = 0.58 s in total.
constexpr float kMostrarEfecto = 0.48f, kRetiro = 0.1f;

// Draw order by height: in front on the wet sand, behind above the dunes' crest.
constexpr float kAlturaDelante = 0.f, kAlturaDetras = 2.3f;
constexpr int kOrdenAgua = 2, kOrdenPlaya = 1, kOrdenDetras = -1;

// Makes a Ref from a raw component pointer by joining its existing shared ownership. The component
// must already be held by a shared_ptr, or shared_from_this throws. Null gives an empty Ref.
template <class T>
engine::Ref<T> RefDe(T* c) {
    if (!c) return {};
    return engine::Ref<T>(std::static_pointer_cast<T>(c->shared_from_this()));
}

void Activar(const engine::Ref<engine::GameObject>& o, bool on) {
    if (engine::GameObject* g = o.get()) g->SetActive(on);
}

void Sonar(const engine::Ref<engine::AudioSource>& fuente, const engine::AudioClipRef& clip) {
    if (engine::AudioSource* s = fuente.get(); s && clip) s->PlayOneShot(clip);
}

}  // namespace

// The strings passed to Invoke in this class have to match names given here. "PuedeLanzar" exists
// only as such a name, with no method behind it.
miniCatulu::miniCatulu() {
    Expose("Muerte", [this] { Muerte(); });
    Expose("Damage", [this] { Damage(); });
    Expose("EnMarcha", [this] { EnMarcha(); });
    Expose("PararMiniCatulu", [this] { PararMiniCatulu(); });
    Expose("PuedeRecibirDamage", [this] { PuedeRecibirDamage(); });
    Expose("LanzaPunch", [this] { LanzaPunch(); });
    Expose("Lanza", [this] { Lanza(); });
    Expose("ActivarLanzaPunch", [this] { ActivarLanzaPunch(); });
    Expose("DesactivarLanzaPunch", [this] { DesactivarLanzaPunch(); });
    Expose("EmitirSonidoLanza", [this] { EmitirSonidoLanza(); });
    Expose("LanzarCola", [this] { LanzarCola(); });
    Expose("DesactivarColas", [this] { DesactivarColas(); });
    Expose("DeshabilitarCollider", [this] { DeshabilitarCollider(); });
    Expose("HabilitarCollider", [this] { HabilitarCollider(); });
    Expose("SeProtege", [this] { SeProtege(); });
    Expose("PuedeLanzar", [this] { puedeLanzar = true; });
    Expose("Caida", [this] { Caida(); });
    Expose("TocaSuelo", [this] { TocaSuelo(); });
    Expose("RestablecerLanzar", [this] { RestablecerLanzar(); });
    Expose("SubsidiarioLanza", [this] { SubsidiarioLanza(); });
    Expose("MostrarEfecto", [this] { MostrarEfecto(); });
}

// A reference that finds nothing stays empty, and the later steps test for that before use.
void miniCatulu::OnCreate() {
    if (engine::GameObject* j = FindWithTag("Jugador")) jugador = j->ref();
    miCatulu = RefDe(gameObject().GetComponent<engine::NavMeshAgent>());
    rb = RefDe(gameObject().GetComponent<engine::Rigidbody>());
}

void miniCatulu::OnStart() {
    if (engine::NavMeshAgent* a = miCatulu.get()) {
        // The object must keep its orientation, because the launch, the knock-back and the death
        // hop push along its own up and right axes.
        a->updateRotation = false;
        a->updateUpAxis = false;
        // With the agent off, the rigidbody alone carries the flight; TocaSuelo turns it back on.
        a->SetEnabled(false);
    }
    if (auto* c = noTrigger_cap.get()) c->SetEnabled(false);
    // Picked once and shared, so the mask and both tails match.
    miColor = random().Pick(colorMask);
    for (auto* sp : {&spMask, &spColaIzquierda, &spColaDerecha})
        if (engine::SpriteRenderer* s = sp->get()) s->color = miColor;
    if (engine::Rigidbody* b = rb.get()) {
        // Mass comes before the impulse because it scales the result: at mass 1 an impulse of
        // 12.55 adds a speed of 12.55, at the landed mass of 100 it would add about 0.13.
        b->SetGravityScale(1);
        b->SetMass(1);
        b->AddImpulse(glm::vec2(transform().up()) * kImpulsoSalida);
    }
    // Caida runs at 1.1 s and schedules TocaSuelo for 1.19 s later, so the landing falls 2.29 s
    // after the start.
    Invoke("Caida", kCaida);
    Invoke("PuedeLanzar", kPuedeLanzar);
}

void miniCatulu::Caida() {
    EnAmbos("caida");
    Invoke("TocaSuelo", kTocaSuelo);
}

// Undoes the flight set-up of OnStart: the solid collider comes back, gravity goes and the agent
// takes over.
void miniCatulu::TocaSuelo() {
    if (auto* c = noTrigger_cap.get()) c->SetEnabled(true);
    if (engine::Rigidbody* b = rb.get()) {
        b->SetMass(kMasaEnTierra);
        b->SetGravityScale(0);
    }
    if (engine::NavMeshAgent* a = miCatulu.get()) {
        a->areaMask = engine::NavMesh::kAllAreas;
        a->SetEnabled(true);
    }
    // Cleared after gravity is off, so the speed of the fall does not carry on along the ground.
    if (engine::Rigidbody* b = rb.get()) b->SetVelocity({0, 0});
    Activar(go_shadow, true);
    EnAmbos("tocaSuelo");
}

void miniCatulu::FrameStep() {
    GestorCapas();
    if (teclasDePrueba) AccionesTeclado();
    // While the player's controlDamage is false, the agent is held at speed 0 every frame. Nothing
    // in this branch starts it again; that takes a call to EnMarcha.
    if (Jugador* j = Jugador::Instance(); j && !j->controlDamage) {
        if (engine::NavMeshAgent* a = miCatulu.get()) a->SetSpeed(0);
        Velocidad(0);
    }
    // The hooks mirror puedeLanzar each frame, so they stay hidden while SeProtege has it cleared.
    Activar(gancho_dch, puedeLanzar);
    Activar(gancho_izq, puedeLanzar);
}

void miniCatulu::GestorCapas() {
    const glm::vec3 p = transform().position();
    if (engine::SortingGroup* g = miSG.get()) {
        // For example, y = -1 gives order 2, y = 1 gives 1 and y = 3 gives -1. At exactly 0 no
        // branch matches and the previous order stays.
        if (p.y < kAlturaDelante) g->sortingOrder = kOrdenAgua;
        else if (p.y > kAlturaDelante && p.y <= kAlturaDetras) g->sortingOrder = kOrdenPlaya;
        else if (p.y > kAlturaDetras) g->sortingOrder = kOrdenDetras;
    }
    engine::GameObject* j = jugador.get();
    if (!j) return;
    // True when the player is to the right or at the same x. LanzarCola later reads this flip from
    // spBase to choose the tail.
    const bool volteado = !(p.x > j->transform().position().x);
    for (auto* sp : {&spBase, &spMask})
        if (engine::SpriteRenderer* s = sp->get()) s->flipX = volteado;
}

void miniCatulu::AccionesTeclado() {
    auto* input = engine().GetSubsystem<engine::Input>();
    if (!input) return;
    if (input->GetKeyDown(engine::Key::L)) Lanza();
    if (input->GetKeyDown(engine::Key::D)) Damage();
}

// The destination is renewed each step because the player moves. The walk parameter follows the
// agent's speed setting, so stopping the agent also stops the walk animation, and a missing agent
// counts as standing.
void miniCatulu::PhysicsStep() {
    engine::NavMeshAgent* a = miCatulu.get();
    if (engine::GameObject* j = jugador.get())
        if (a) a->SetDestination(j->transform().position());
    Velocidad(a && a->speed() > 0 ? 1.f : 0.f);
}

void miniCatulu::Velocidad(float v) {
    if (engine::Animator* b = animBase.get()) b->SetFloat("velocidad", v);
    if (engine::Animator* m = animMask.get()) m->SetFloat("velocidad", v);
}

// Base and mask are separate animators over one figure; both get each trigger so that they stay in
// step.
void miniCatulu::EnAmbos(const char* trigger) {
    if (engine::Animator* b = animBase.get()) b->SetTrigger(trigger);
    if (engine::Animator* m = animMask.get()) m->SetTrigger(trigger);
}

void miniCatulu::EnMarcha() {
    if (engine::NavMeshAgent* a = miCatulu.get()) a->SetSpeed(kVelocidadMarcha);
    Velocidad(1);
}

void miniCatulu::PararMiniCatulu() {
    if (engine::NavMeshAgent* a = miCatulu.get()) a->SetSpeed(0);
    Velocidad(0);
}

// Damage closes this flag and no timer here reopens it, so until this is called by name further
// hits are ignored.
void miniCatulu::PuedeRecibirDamage() { puedeRecibirDamage = true; }

void miniCatulu::LanzaPunch() {
    if (puedeLanzar) EnAmbos("punch");
}

void miniCatulu::Lanza() {
    if (!puedeLanzar) return;
    ActivarLanzaPunch();
    PararMiniCatulu();
    Invoke("SubsidiarioLanza", kSubsidiarioLanza);
}

void miniCatulu::SubsidiarioLanza() {
    // Tested again because SeProtege may have cleared the flag during the delay.
    if (puedeLanzar) EnAmbos("lanza");
}

void miniCatulu::ActivarLanzaPunch() {
    if (!puedeLanzar) return;
    if (engine::Animator* a = anim.get()) a->SetTrigger("punch");
    engine::GameObject* j = jugador.get();
    // With no player, or with the player at the same x, the left one is used.
    if (j && transform().position().x < j->transform().position().x)
        Activar(lanzaPunch_dch, true);
    else
        Activar(lanzaPunch_izq, true);
}

void miniCatulu::DesactivarLanzaPunch() {
    if (!puedeLanzar) return;
    Activar(lanzaPunch_izq, false);
    Activar(lanzaPunch_dch, false);
}

void miniCatulu::EmitirSonidoLanza() {
    if (puedeLanzar) Sonar(miAudio, miAudioClip_Lanza);
}

void miniCatulu::LanzarCola() {
    if (!puedeLanzar) return;
    engine::SpriteRenderer* base = spBase.get();
    // Exactly one tail is chosen, on the side the sprite faces; without a base sprite it is the
    // left one.
    const bool derecha = base && base->flipX;
    Activar(colaDerecha, derecha);
    Activar(colaIzquierda, !derecha);
}

void miniCatulu::DesactivarColas() {
    if (!puedeLanzar) return;
    Activar(colaIzquierda, false);
    Activar(colaDerecha, false);
}

void miniCatulu::DeshabilitarCollider() {
    if (auto* c = noTrigger_cap.get()) c->SetEnabled(false);
}

void miniCatulu::HabilitarCollider() {
    if (auto* c = noTrigger_cap.get()) c->SetEnabled(true);
}

// Alternates between shield and hurt through ahoraDamage: the first call raises a shield, the
// second hurts, the third shields again. If each hurt is accepted, vida goes from 3 to 0 on the
// sixth call. The fifth shield would come on the ninth, so that limit matters when some hurts were
// refused.
void miniCatulu::SeProtege() {
    if (!puedeLanzar) return;
    // Cleared before anything else, so calls during the cooldown return at once and cannot advance
    // the alternation.
    puedeLanzar = false;
    for (auto* o : {&gancho_izq, &gancho_dch, &colaDerecha, &colaIzquierda}) Activar(*o, false);
    if (ahoraDamage) {
        ahoraDamage = false;
        Damage();
    } else {
        ahoraDamage = true;
        Instantiate(efectoElectrico, transform().position());
        Sonar(miAudio, miAudioClip_SeProtege);
        EnAmbos("seProtege");
        // Counted before the comparison, so the fifth shield itself is the fatal one.
        if (++acabarConEsteTipo >= kProteccionesMortales) Muerte();
    }
    Invoke("RestablecerLanzar", kRestablecerLanzar);
}

void miniCatulu::RestablecerLanzar() {
    puedeLanzar = true;
    // Also stops whatever drift the knock-back from Damage left.
    if (engine::Rigidbody* b = rb.get()) b->SetVelocity({0, 0});
}

void miniCatulu::Damage() {
    // One hit costs one life, however many calls arrive before PuedeRecibirDamage.
    if (!puedeRecibirDamage) return;
    puedeRecibirDamage = false;
    for (auto* o : {&gancho_izq, &gancho_dch, &colaDerecha, &colaIzquierda}) Activar(*o, false);
    --vida;
    // A blow from the left pushes along +right, otherwise along -right. Facing is done with flipX,
    // which leaves this axis alone.
    if (engine::Rigidbody* b = rb.get())
        b->AddImpulse(glm::vec2(transform().right()) * (impactoIzquierda ? kImpulsoDamage : -kImpulsoDamage));
    if (vida > 0) {
        Sonar(miAudio, miAudioClip_Damage);
        EnAmbos("damage");
    } else {
        vida = 0;
        Muerte();
    }
}

void miniCatulu::OnTriggerEnter(engine::Collider& other) {
    // Kills outright, whatever vida and puedeRecibirDamage say.
    if (other.gameObject().CompareTag("escudo")) Muerte();
}

void miniCatulu::Muerte() {
    // Several paths can ask for the death, even close together; the first one wins, so score,
    // tally and explosion are not repeated.
    if (!puedeMorir) return;
    puedeMorir = false;
    gameObject().tag = "Neutralizado";
    // With this flag already false it still dies, but without points, score effect or tally entry.
    if (puntosMiniCatulu) {
        puntosMiniCatulu = false;
        // A missing GameManager skips only the score; the effect and the tally still happen.
        if (GameManager* gm = GameManager::Instance()) gm->RedibujarScore(kPuntos);
        Instantiate(puntosCatulu, transform().position());
        RunTally::Contar(engine(), "kills", "offspring");
    }
    const float impulso = random().Range(kImpulsoMuerteMin, kImpulsoMuerteMax);
    if (engine::Rigidbody* b = rb.get()) b->AddImpulse(glm::vec2(transform().up()) * impulso);
    EnAmbos("muerte");
    Invoke("MostrarEfecto", kMostrarEfecto);
}

void miniCatulu::MostrarEfecto() {
    // The method can also be called by name, so its own flag prevents a second explosion.
    if (!efectoParticulas) return;
    efectoParticulas = false;
    Instantiate(explosionCatulu, transform().position());
    Destroy(gameObject(), kRetiro);
}
