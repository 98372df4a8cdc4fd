/*
 * Drives the player character: steering, jump, throws, pause, blows and revival. The physics step
 * reads the input and moves the body, while the frame step turns, animates, clamps and layers the
 * sprite and reads the action keys. Longer actions run as chains of Invoke calls on names
 * registered in the constructor: a method clears a flag or changes the body, and a later call puts
 * it back. Jump, blow and pull share the rigid body's mass and velocity, so all three end in
 * RestablecerVelocidadRb.
 */
#include "player/Jugador.hpp"

#include "flow/GameManager.hpp"
#include "flow/MusicManager.hpp"
#include "platform/Engine.hpp"
#include "platform/input/Input.hpp"
#include "platform/physics/CapsuleCollider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/ui/UISystem.hpp"
#include "spawning/ArrojarObjetos.hpp"

namespace {

// The beach: where the lifeguard may walk, and the height above which a jump
// falls twice as fast.
constexpr float kMinX = -6.f, kMaxX = 6.f;
constexpr float kMinY = 0.f, kMaxY = 3.f;
constexpr float kAlturaGravedadDoble = 4.3f;
constexpr double kAlturaCapaDelante = 2.3;  // at or below, drawn in front
constexpr int kCapaDelante = 1, kCapaDetras = -1;

// The jump.
constexpr float kMasaSalto = 0.35f;
constexpr float kImpulsoSalto = 1.8f;
constexpr float kDuracionSalto = 1.0355f;
constexpr float kVolumenSalto = 0.5f;

// The shadow: where it sits under the player, and the band it keeps in a jump.
constexpr glm::vec3 kPosicionSombra{0.f, -2.31f, 0.f};
// The band is the walkable height of 0 to 3 moved down by 1.155: 3 - 1.155 = 1.845 and 0 - 1.155 =
// -1.155. A change to kMinY or kMaxY needs the same change here.
constexpr float kSombraMaxY = 1.845f, kSombraMinY = -1.155f;

// Harm.
constexpr float kMasaGolpe = 0.25f;
// Shorter than both windows below, so a blow pushes for 0.2 s and the player then has 1.8 s of
// control left before the next blow can count.
constexpr float kFinEmpuje = 0.2f;
constexpr float kVentanaInvulnerable = 2.f;
constexpr float kImpulsoAtraido = 3.5f;
constexpr float kVentanaAtraido = 2.f;
constexpr float kVentanaCorazon = 0.1f;

// The revival timeline.
constexpr float kSonidoEscudo = 0.2f;
constexpr float kOcultarAvisoVida = 0.5f;
constexpr float kRestaurar = 1.5f;
constexpr float kFinResurreccion = 0.5f;  // after kRestaurar
constexpr float kVelocidadTrasResurreccion = 3.f;

constexpr float kTorquePlatano = 45.f;
constexpr float kVolumenPausa = 0.4f;

// Sound indices in audioPlayer.
enum Sonido { kDolor = 0, kResurreccion = 1, kEscudo = 2, kSalto = 3, kAtraido = 4, kDolorFuerte = 5 };
// Launch points and throw impulses.
enum Lanzador { kLanzadorSalvavidas = 0, kLanzadorPlatanoDerecha = 1, kLanzadorPlatanoIzquierda = 2, kLanzadorCorazon = 3 };
enum Fuerza { kFuerzaSalvavidas = 0, kFuerzaPlatano = 1 };

// Makes a Ref from a raw component pointer, with null giving an empty Ref. The component must
// already be owned by a shared_ptr, or shared_from_this throws.
template <class T>
engine::Ref<T> RefDe(T* c) {
    if (!c) return {};
    return engine::Ref<T>(std::static_pointer_cast<T>(c->shared_from_this()));
}

// A missing source, an index past the end or an empty clip plays nothing, so a scene may leave
// sounds unset.
void Sonar(const engine::Ref<engine::AudioSource>& fuente, const std::vector<engine::AudioClipRef>& clips,
           std::size_t i) {
    engine::AudioSource* s = fuente.get();
    if (s && i < clips.size() && clips[i]) s->PlayOneShot(clips[i]);
}

engine::AudioSource* Musica() {
    MusicManager* m = MusicManager::Instance();
    return m ? m->miAudio.get() : nullptr;
}

void MostrarAviso(int indice, bool mostrar) {
    GameManager* gm = GameManager::Instance();
    if (!gm || indice >= static_cast<int>(gm->aviso_gb.size())) return;
    if (engine::GameObject* a = gm->aviso_gb[static_cast<std::size_t>(indice)].get()) a->SetActive(mostrar);
}

}  // namespace

Jugador::Jugador() {
    // Each name passed to Invoke further down is one of these strings. Renaming a timed method
    // means changing its string both here and at the Invoke call, which the compiler does not
    // check.
    Expose("LanzarPlatano", [this] { LanzarPlatano(); });
    Expose("LanzarSalvavidas", [this] { LanzarSalvavidas(); });
    Expose("Salto", [this] { Salto(); });
    Expose("PedirHelicoptero", [this] { PedirHelicoptero(); });
    Expose("Pausa", [this] { Pausa(); });
    Expose("Damage", [this] { Damage(); });
    Expose("Damage2", [this] { Damage2(); });
    Expose("Atraido", [this] { Atraido(); });
    Expose("Muerte", [this] { Muerte(); });
    Expose("Resurreccion", [this] { Resurreccion(); });
    Expose("LanzarCorazonRoto", [this] { LanzarCorazonRoto(); });
    Expose("LanzarCorazonUp", [this] { LanzarCorazonUp(); });
    Expose("ActivarEscudo", [this] { ActivarEscudo(); });
    Expose("RestablecerVelocidadRb_", [this] { RestablecerVelocidadRb_(); });
    Expose("RestablecerVelocidadRb", [this] { RestablecerVelocidadRb(); });
    Expose("RestablecerControlDamage", [this] { RestablecerControlDamage(); });
    Expose("RestablecerControlAtraido", [this] { RestablecerControlAtraido(); });
    Expose("RestablecerControladorCorazonRoto", [this] { RestablecerControladorCorazonRoto(); });
    Expose("RestablecerControladorCorazonUp", [this] { RestablecerControladorCorazonUp(); });
    Expose("SonidoEscudo", [this] { SonidoEscudo(); });
    Expose("OcultarAvisoPerderVida", [this] { OcultarAvisoPerderVida(); });
    Expose("RestaurarVelocidad", [this] { RestaurarVelocidad(); });
    Expose("EvitarQueAfecteRigidBody", [this] { EvitarQueAfecteRigidBody(); });
}

engine::Rigidbody* Jugador::Cuerpo() const { return rb.get(); }

void Jugador::OnCreate() {
    // If the claim is refused, the three refs stay empty; the methods below test them before use.
    if (!ClaimInstance(*this)) return;
    rb = RefDe(gameObject().GetComponent<engine::Rigidbody>());
    anim = RefDe(gameObject().GetComponent<engine::Animator>());
    miCol = RefDe(gameObject().GetComponent<engine::CapsuleCollider>());
}

void Jugador::OnStart() {
    // The joystick is looked up just once, so Smartphone has to be set before this runs. Switched
    // on later, it would find an empty ref and no stick input.
    if (Smartphone)
        if (engine::GameObject* canvas = Find("Canvas"))
            joystick = RefDe(canvas->GetComponentInChildren<engine::Joystick>());
    if (engine::GameObject* zona = damageEnemigosSalto.get()) zona->SetActive(false);
}

void Jugador::FrameStep() {
    if (puedeJugar) GiroPersonaje();
    GestorAnimaciones();
    // Clamping comes before GestorCapas so that the drawing layer is chosen from the corrected
    // position.
    LimitacionMovimiento();
    GestorCapas();
    if (PC && puedeJugar) AccionesTeclado();

    // An H press in a frame without a physics step is kept for the next step,
    // unless the game stands still (a press while paused is not carried over).
    auto* input = engine().GetSubsystem<engine::Input>();
    // frameTeclaH equals the frame count when a physics step of this same frame has already used
    // the press. Without that test, one press would be queued again and call the helicopter twice.
    if (input && input->GetKeyDown(engine::Key::H) && frameTeclaH != time().frameCount && time().timeScale != 0)
        teclaHPendiente = true;
    // Out of sight, a running run pauses as the pause button does; nothing resumes it but the player.
    if (input && input->backgrounded() && puedeJugar && time().timeScale != 0) Pausa();
}

void Jugador::GiroPersonaje() {
    engine::SpriteRenderer* sp = miSp.get();
    if (!sp) return;
    if (Smartphone)
        if (engine::Joystick* j = joystick.get()) {
            // Zero changes nothing, so a released stick leaves the player facing the way it last
            // moved. LanzarPlatano relies on this to pick its side.
            if (j->Horizontal() > 0) sp->flipX = false;
            if (j->Horizontal() < 0) sp->flipX = true;
        }
    if (PC)
        if (auto* input = engine().GetSubsystem<engine::Input>()) {
            if (input->GetActionDown("right")) sp->flipX = false;
            if (input->GetActionDown("left")) sp->flipX = true;
        }
}

void Jugador::GestorAnimaciones() {
    engine::Animator* a = anim.get();
    if (!a) return;
    auto disparar = [a](float x, float y) {
        if (x == 0 && y == 0) a->SetTrigger("jugadorIdle");
        if (x != 0 || y != 0) a->SetTrigger("jugadorCorre");
    };
    if (Smartphone)
        if (engine::Joystick* j = joystick.get()) disparar(j->Horizontal(), j->Vertical());
    // h and v hold the axes read by the latest physics step, not values read in this frame.
    if (PC) disparar(h, v);
}

void Jugador::LimitacionMovimiento() {
    engine::Transform& t = transform();
    // On the ground gravity is 0, so this matters only in a jump. The doubled pull stays on for
    // the rest of the fall, until RestablecerVelocidadRb sets it back to 0.
    if (restriccionY && t.position().y >= kAlturaGravedadDoble)
        if (engine::Rigidbody* b = rb.get()) b->SetGravityScale(2);
    glm::vec3 p = t.position();
    // The upper limit is lifted during a jump, the others hold throughout. Each clamp also updates
    // p, so a corner keeps both corrections: (7, 3.5) becomes (7, 3) here and then (6, 3). With a
    // stale p, the x clamp would write 3.5 back.
    if (p.y >= kMaxY && !restriccionY) t.SetPosition(p = {p.x, kMaxY, p.z});
    if (p.y <= kMinY) t.SetPosition(p = {p.x, kMinY, p.z});
    if (p.x >= kMaxX) t.SetPosition(p = {kMaxX, p.y, p.z});
    if (p.x <= kMinX) t.SetPosition(p = {kMinX, p.y, p.z});
}

void Jugador::GestorCapas() {
    engine::SpriteRenderer* sp = miSp.get();
    if (!sp) return;
    sp->sortingOrder = static_cast<double>(transform().position().y) <= kAlturaCapaDelante ? kCapaDelante : kCapaDetras;
}

void Jugador::AccionesTeclado() {
    auto* input = engine().GetSubsystem<engine::Input>();
    if (!input) return;
    using engine::Key;
    // No check is needed here for a throw or jump in progress, because each action tests its own
    // flags.
    if (input->GetActionDown("banana")) LanzarPlatano();
    if (input->GetActionDown("lifebuoy")) LanzarSalvavidas();
    if (input->GetActionDown("jump")) Salto();
    // The on-screen pause button's keys on a desktop (and a gamepad's Start),
    // unless a menu over the pause took the key to go back.
    const auto* ui = engine().GetSubsystem<engine::UISystem>();
    if ((input->GetKeyDown(Key::Escape) || input->GetActionDown("pause")) && !(ui && ui->backTaken())) Pausa();
}

void Jugador::PhysicsStep() {
    auto* input = engine().GetSubsystem<engine::Input>();
    if (Smartphone)
        if (engine::Joystick* j = joystick.get()) Mover({j->Horizontal(), j->Vertical()});
    if (PC && input) {
        h = input->GetAxis("Horizontal");
        v = input->GetAxis("Vertical");
        Mover({h, v});
    }
    // The helicopter key acts once per press, even when a frame holds several steps.
    bool h_ = input && input->GetKeyDown(engine::Key::H) && frameTeclaH != time().frameCount;
    // The frame is stamped before the call, so in a frame with two steps the first acts and the
    // second sees its own frame number and skips. A queued press needs no such test, as clearing
    // the flag uses it up.
    if (h_ || teclaHPendiente) {
        teclaHPendiente = false;
        frameTeclaH = time().frameCount;
        if (ArrojarObjetos* a = ArrojarObjetos::Instance()) a->LanzarHelicoptero();
    }
}

void Jugador::PedirHelicoptero() {
    // A request made while time stands still is dropped, not saved for the moment play resumes.
    if (time().timeScale != 0) teclaHPendiente = true;
}

void Jugador::Mover(glm::vec2 entrada) {
    // At speed 3 and a step of 0.02 s, full input to the right moves 0.06 units. Resurreccion sets
    // velocidad to 0, which makes each step zero and so holds the player in place.
    const glm::vec3 paso = glm::vec3(entrada, 0.f) * velocidad * time().deltaTime;
    transform().Translate(paso);
    // Needed only while the shadow is detached; as a child it already follows the player.
    if (controlShadow) GuiarSombra(paso);
}

void Jugador::GuiarSombra(glm::vec3 paso) {
    engine::GameObject* s = shadow.get();
    if (!s) return;
    engine::Transform& t = s->transform();
    // Only x and z come from the player. The shadow's height changes through paso and the band
    // alone, so the rise of the jump, which comes from the impulse, does not lift it.
    const glm::vec3 p = transform().position();
    if (t.position().y > kSombraMaxY) t.SetPosition({p.x, kSombraMaxY, p.z});
    if (t.position().y < kSombraMinY) t.SetPosition({p.x, kSombraMinY, p.z});
    if (t.position().x != p.x) t.SetPosition({p.x, t.position().y, t.position().z});
    t.Translate(paso);
}

void Jugador::Salto() {
    // puedeSaltar is cleared below and set again by RestablecerVelocidadRb, which rules out a
    // second jump in mid-air.
    if (!puedeJugar || !puedeSaltar) return;
    if (engine::AudioSource* s = miAudio2.get()) s->SetVolume(kVolumenSalto);
    Sonar(miAudio2, audioPlayer, kSalto);
    if (engine::GameObject* zona = damageEnemigosSalto.get()) zona->SetActive(true);
    if (engine::CapsuleCollider* c = miCol.get()) c->SetEnabled(false);
    if (engine::Animator* a = anim.get()) a->SetTrigger("salto");
    // Detached, or the shadow would rise with the player. From here GuiarSombra moves it.
    if (engine::GameObject* s = shadow.get()) s->transform().SetParent(nullptr);
    controlShadow = true;
    restriccionY = true;
    puedeSaltar = false;
    if (engine::Rigidbody* b = rb.get()) {
        // Mass and gravity are set before the impulse because the launch speed is impulse over
        // mass: 1.8 / 0.35 is about 5.14 units a second, against 1.8 at the normal mass of 1.
        b->SetMass(kMasaSalto);
        b->SetGravityScale(1);
        b->AddImpulse(glm::vec2(transform().up()) * kImpulsoSalto);
    }
    // The jump ends by the clock, not by touching the ground. Changing the impulse, mass or
    // gravity therefore means retiming kDuracionSalto.
    Invoke("RestablecerVelocidadRb", kDuracionSalto);
}

// Ends a jump and stops a knock-back: whatever was under way, the player stands
// still on the ground with its shadow under it.
void Jugador::RestablecerVelocidadRb() {
    restriccionY = false;
    if (engine::Rigidbody* b = rb.get()) {
        b->SetMass(1);
        b->SetGravityScale(0);
        // With gravity at 0 nothing else here would stop the body, and leftover speed would let it
        // drift.
        b->SetVelocity({0, 0});
    }
    if (engine::GameObject* zona = damageEnemigosSalto.get()) zona->SetActive(false);
    if (engine::CapsuleCollider* c = miCol.get()) c->SetEnabled(true);
    if (engine::GameObject* s = shadow.get()) {
        // The parent is set first because the local position is measured from it.
        s->transform().SetParent(&transform());
        s->transform().SetLocalPosition(kPosicionSombra);
    }
    controlShadow = false;
    puedeSaltar = true;
    if (engine::AudioSource* s = miAudio2.get()) s->SetVolume(1);
}

void Jugador::LanzarPlatano() {
    if (!puedeJugar) return;
    platanoBool = true;
    // A missing sprite counts as facing right.
    const bool izquierda = miSp && miSp->flipX;
    Disparar(plantillaPlatano, izquierda ? kLanzadorPlatanoIzquierda : kLanzadorPlatanoDerecha, kFuerzaPlatano,
             kTorquePlatano, "jugadorLanzarPlatano");
    platanoBool = false;
}

void Jugador::LanzarSalvavidas() {
    if (!puedeJugar) return;
    salvavidasBool = true;
    Disparar(plantillaSalvavidas, kLanzadorSalvavidas, kFuerzaSalvavidas, 0, "jugadorLanzar");
    salvavidasBool = false;
}

// Spawns the template at a launch point and pushes it along that point's up direction, so rotating
// the point aims the throw. A missing impulse entry gives 0 and the object still appears. A
// missing point is logged and nothing spawns, yet the throw animation plays in both cases.
void Jugador::Disparar(const std::string& plantilla, int lanzador, int fuerza, float torque, const char* trigger) {
    engine::GameObject* punto =
        lanzador < static_cast<int>(lanzadores.size()) ? lanzadores[static_cast<std::size_t>(lanzador)].get() : nullptr;
    const float impulso =
        fuerza < static_cast<int>(fuerzaLanzamiento.size()) ? fuerzaLanzamiento[static_cast<std::size_t>(fuerza)] : 0.f;
    if (punto) {
        const engine::Transform& t = punto->transform();
        if (engine::GameObject* o = Instantiate(plantilla, t.position(), t.rotation())) {
            o->transform().SetPosition(t.position());
            if (auto* b = o->GetComponent<engine::Rigidbody>()) {
                b->AddImpulse(glm::vec2(t.up()) * impulso);
                // The lifebuoy passes 0 and gets no spin.
                if (torque != 0) b->AddTorqueOnce(torque);
            }
        }
    } else {
        log().Info("Jugador: no launch point {}", lanzador);
    }
    if (engine::Animator* a = anim.get()) a->SetTrigger(trigger);
}

// One method both pauses and resumes, with timeScale itself as the state. Music is paused and
// unpaused rather than stopped, so it goes on from the same place. After Muerte puedeJugar is
// false and neither works.
void Jugador::Pausa() {
    if (!puedeJugar) return;
    GameManager* gm = GameManager::Instance();
    if (time().timeScale != 0) {
        time().timeScale = 0;
        if (engine::Behaviour* ad = anuncioIntersticial.get()) ad->CallMethod("ShowAd");
        if (engine::AudioSource* m = Musica()) m->Pause();
        if (gm) {
            if (engine::AudioSource* s = gm->miAudio.get()) s->SetVolume(kVolumenPausa);
            Sonar(gm->miAudio, gm->audio_, 1);
            if (engine::Behaviour* menu = gm->menuPausa.get()) menu->CallMethod("Abrir");
        }
    } else {
        time().timeScale = 1;
        if (engine::AudioSource* m = Musica()) m->UnPause();
        if (gm) {
            if (engine::AudioSource* s = gm->miAudio.get()) s->SetVolume(1);
            Sonar(gm->miAudio, gm->audio_, 2);
            if (engine::Behaviour* menu = gm->menuPausa.get()) menu->CallMethod("Cerrar");
        }
    }
}

void Jugador::Damage() {
    if (!controlDamage) return;
    Golpe(-1, "damage");
}

void Jugador::Damage2() {
    if (!controlDamage) return;
    Golpe(kDolorFuerte, "damage2");
}

// Shared body of both kinds of blow. Callers must have tested controlDamage, since this method
// closes the window without looking at it.
void Jugador::Golpe(int clipExtra, const char* trigger) {
    Sonar(miAudio, audioPlayer, kDolor);
    // The sign is tested before the cast, as -1 would turn into a huge index.
    if (clipExtra >= 0) Sonar(miAudio2, audioPlayer, static_cast<std::size_t>(clipExtra));
    controlDamage = false;
    // The tag changes for as long as the invulnerable window lasts; RestablecerControlDamage puts
    // the old one back after 2 s.
    if (engine::GameObject* c = colisionadorDisparos.get()) c->tag = "puedeRecibirItem";
    if (engine::Animator* a = anim.get()) a->SetTrigger(trigger);
    if (engine::Rigidbody* b = rb.get()) {
        b->SetMass(kMasaGolpe);
        // A blow from the left pushes right and the reverse, so impactoIzquierda must be set
        // before the call. At mass 0.25 the push gives four times the speed it would at mass 1.
        b->AddImpulse(glm::vec2(transform().right()) * (impactoIzquierda ? fuerzaRb : -fuerzaRb));
    }
    Invoke("RestablecerVelocidadRb", kFinEmpuje);
    if (GameManager* gm = GameManager::Instance()) gm->RestarSalud();
    Invoke("RestablecerControlDamage", kVentanaInvulnerable);
}

void Jugador::RestablecerControlDamage() {
    if (engine::Rigidbody* b = rb.get()) b->SetMass(1);
    controlDamage = true;
    if (engine::GameObject* c = colisionadorDisparos.get()) c->tag = "colisionadorDisparos";
}

void Jugador::Atraido() {
    // This guard is separate from controlDamage, so a pull can land while the player is still
    // immune to blows.
    if (!controlAtraido) return;
    Sonar(miAudio, audioPlayer, kAtraido);
    controlAtraido = false;
    if (engine::Animator* a = anim.get()) a->SetTrigger("atraido");
    engine::Rigidbody* b = rb.get();
    if (b) b->SetMass(kMasaGolpe);
    const glm::vec2 derecha(transform().right());
    // 3.5 / 0.25 gives 14 units a second, about 2.8 units in the 0.2 s before the stop, if nothing
    // slows it.
    if (b) b->AddImpulse(derecha * (impactoIzquierda ? kImpulsoAtraido : -kImpulsoAtraido));
    // flipX true means facing left, so the sprite looks toward the side the hit came from while
    // the body moves the other way.
    if (engine::SpriteRenderer* sp = miSp.get()) sp->flipX = impactoIzquierda;
    Invoke("RestablecerVelocidadRb", kFinEmpuje);
    Invoke("RestablecerControlAtraido", kVentanaAtraido);
}

void Jugador::RestablecerControlAtraido() {
    if (engine::Rigidbody* b = rb.get()) b->SetMass(1);
    controlAtraido = true;
}

void Jugador::Muerte() {
    // Unscaled time lets the death animation play even when timeScale is 0.
    if (engine::Animator* a = anim.get()) a->unscaledTime = true;
    if (engine::CapsuleCollider* c = miCol.get()) c->SetEnabled(false);
    puedeJugar = false;
    if (engine::Animator* a = anim.get()) a->SetTrigger("muerte");
}

// Starts a timeline of about 2 s: chime at 0.2, life notice hidden at 0.5, effect and second
// notice at 1.5, control back at 2.0. Until then the body is static, its collider is off and the
// clock is held.
void Jugador::Resurreccion() {
    Sonar(miAudio, audioPlayer, kResurreccion);
    Invoke("SonidoEscudo", kSonidoEscudo);
    MostrarAviso(GameManager::kAvisoVidaPerdida, true);
    Invoke("OcultarAvisoPerderVida", kOcultarAvisoVida);
    if (engine::CapsuleCollider* c = miCol.get()) c->SetEnabled(false);
    if (engine::Rigidbody* b = rb.get()) b->SetBodyType(engine::BodyType::Static);
    if (GameManager* gm = GameManager::Instance()) {
        gm->tiempoActivado = false;
        gm->tiempoQueQueda = GameManager::kTiempoRestablecido;
    }
    if (engine::Animator* a = anim.get()) a->SetTrigger("resucitar");
    velocidad = 0;
    Invoke("RestaurarVelocidad", kRestaurar);
}

void Jugador::SonidoEscudo() { Sonar(miAudio2, audioPlayer, kEscudo); }

void Jugador::OcultarAvisoPerderVida() { MostrarAviso(GameManager::kAvisoVidaPerdida, false); }

// Despite the name, speed is not restored here but 0.5 s later, in EvitarQueAfecteRigidBody.
void Jugador::RestaurarVelocidad() {
    MostrarAviso(GameManager::kAvisoResurreccion, true);
    if (!plantillaEfectoResurreccion.empty())
        Instantiate(plantillaEfectoResurreccion, transform().position(), transform().rotation());
    Invoke("EvitarQueAfecteRigidBody", kFinResurreccion);
}

// Undoes what Resurreccion set: clock, body type, speed and collider. Speed returns to a fixed 3,
// whatever it was before, so anything added to the freeze there needs its counterpart here.
void Jugador::EvitarQueAfecteRigidBody() {
    MostrarAviso(GameManager::kAvisoResurreccion, false);
    if (GameManager* gm = GameManager::Instance()) gm->tiempoActivado = true;
    if (engine::Rigidbody* b = rb.get()) b->SetBodyType(engine::BodyType::Dynamic);
    velocidad = kVelocidadTrasResurreccion;
    if (engine::CapsuleCollider* c = miCol.get()) c->SetEnabled(true);
    if (engine::AudioSource* m = Musica()) m->Play();
}

void Jugador::LanzarCorazonRoto() { LanzarCorazon(plantillaCorazonRoto, controladorCorazonRoto, "RestablecerControladorCorazonRoto"); }

void Jugador::LanzarCorazonUp() { LanzarCorazon(plantillaCorazonUp, controladorCorazonUp, "RestablecerControladorCorazonUp"); }

// Drops repeat requests within 0.1 s. The flag comes in by reference, so the two hearts do not
// block each other, and restablecer must name the method that clears that same flag.
void Jugador::LanzarCorazon(const std::string& plantilla, bool& control, const char* restablecer) {
    if (control) return;
    control = true;
    if (kLanzadorCorazon < static_cast<int>(lanzadores.size()))
        if (engine::GameObject* punto = lanzadores[kLanzadorCorazon].get())
            Instantiate(plantilla, punto->transform().position());
    // Outside the launch point test, so the flag reopens even when no heart could be spawned.
    Invoke(restablecer, kVentanaCorazon);
}

void Jugador::RestablecerControladorCorazonRoto() { controladorCorazonRoto = false; }

void Jugador::RestablecerControladorCorazonUp() { controladorCorazonUp = false; }

void Jugador::ActivarEscudo() {
    if (!puedeActivarEscudo) return;
    // Spends the shield; further calls do nothing until the public flag is set to true again.
    puedeActivarEscudo = false;
    Instantiate(plantillaEscudo, transform().position(), transform().rotation());
}

// Clears the velocity alone. Unlike RestablecerVelocidadRb, it leaves mass, gravity, shadow and
// jump flags as they are, so a jump under way is not ended.
void Jugador::RestablecerVelocidadRb_() {
    if (engine::Rigidbody* b = rb.get()) b->SetVelocity({0, 0});
}
