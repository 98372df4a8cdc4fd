/*
 * Builds the lifeguard, his throws, the hearts, the revival sparkles and the shield, each with a
 * function that fills an empty object with components. RegisterPlayerTemplates ties these
 * functions to template names, and AddPlayerSpawner places the object that is told which template
 * is the player. The player's script receives names of templates, not objects, so registration has
 * to come before anything is spawned from them. Pictures come from PlayerArt, and the animator
 * controllers are static locals shared by all copies of an object.
 */
#include "content/play/PlayerContent.hpp"

#include <memory>
#include <string>
#include <vector>

#include "content/RefTo.hpp"
#include "content/art/Clips.hpp"
#include "content/audio/Sounds.hpp"
#include "content/services/AdContent.hpp"
#include "content/play/PlayerArt.hpp"
#include "content/play/PlayerSounds.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/CapsuleCollider.hpp"
#include "platform/physics/CircleCollider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/render/VisualEffect.hpp"
#include "player/EfectoPlatano.hpp"
#include "player/InstanciarJugador.hpp"
#include "player/Jugador.hpp"
#include "player/Platano.hpp"
#include "player/Salvavidas.hpp"
#include "player/corazonUp.hpp"
#include "player/escudo.hpp"

namespace content::play {

namespace {

using engine::GameObject;
using engine::Transform;

// Everything a designer may want to change about the lifeguard and its throws.
// Positions and sizes of the player's parts are in its own units (it is drawn at
// half size, so half of these in the world).
namespace jugador {
constexpr glm::vec3 kInicio{0.f, 1.5f, 0.f};  // where the spawner stands
// Applies to the children too: a local offset of 2 is 1 unit in the world.
constexpr float kEscala = 0.5f;
constexpr float kVelocidad = 3.f;             // units a second
constexpr float kFuerzaRb = 1.f;              // knock-back impulse
constexpr float kFuerzaSalvavidas = 1.5f;     // throw impulses
constexpr float kFuerzaPlatano = 1.2f;
// Centred at -0.32, the capsule runs from -2.27 to 1.63, just above the soles at -2.31.
constexpr glm::vec2 kTamanoCuerpo{1.6f, 3.9f};  // body capsule, feet to head
constexpr glm::vec2 kCentroCuerpo{0.f, -0.32f};
// Slightly larger than the body and on the same centre: from -2.32 to 1.68.
constexpr glm::vec2 kTamanoDisparos{2.f, 4.f};  // the collider projectiles and items hit
constexpr float kRadioSalto = 1.2f;               // the jump's hit zone, at the feet
constexpr glm::vec2 kCentroSalto{0.f, -2.f};
// The same 2.31 as the pivot height in PlayerArt.cpp. Change both together or the shadow leaves
// the feet.
constexpr glm::vec3 kSombra{0.f, -2.31f, 0.f};
constexpr int kOrdenSombra = -3;
// Launch points: position and the turn of their up axis (degrees, counter-clockwise).
constexpr glm::vec3 kLanzadorSalvavidas{0.f, 2.f, 0.f};  // over the head
constexpr float kGiroSalvavidas = 0.f;  // straight up, to drop into the sea ahead
constexpr glm::vec3 kLanzadorPlatanoDerecha{1.2f, 0.6f, 0.f};  // at the throwing hand
constexpr glm::vec3 kLanzadorPlatanoIzquierda{-1.2f, 0.6f, 0.f};
// Used with a minus sign for the right launcher and as it is for the left one.
constexpr float kGiroPlatano = 50.f;    // up and forward
constexpr glm::vec3 kLanzadorCorazon{0.f, 2.8f, 0.f};  // above the head
constexpr float kCuadroQuieto = 0.5f, kCuadroCorre = 0.12f;
constexpr float kDuracionLanzar = 0.25f;
constexpr float kDuracionSalto = 1.0f;
constexpr float kCuadroGolpe = 0.1f;
// Frames, not blinks: at 0.1 s each, the normal hit lasts 0.4 s and the strong one 0.6 s.
constexpr int kCuadrosGolpe = 4, kCuadrosGolpeFuerte = 6;
constexpr float kCuadroResurreccion = 0.1f;
constexpr int kCuadrosResurreccion = 20;  // 2 s of blinking
}  // namespace jugador

namespace platano {
constexpr float kMasa = 0.2f;
constexpr float kGravedad = 1.f;
// The circle is 0.5 across, a little less than the 14 pixel picture, which is 0.58 units wide.
constexpr float kRadio = 0.25f;
constexpr int kOrden = 5;
}  // namespace platano

namespace salvavidas {
// With kFuerzaSalvavidas as an impulse this gives 1.5 / 0.5 = 3 units a second, half the banana's
// speed.
constexpr float kMasa = 0.5f;
constexpr float kGravedad = 1.f;
constexpr float kRadio = 0.35f;
constexpr int kOrden = 5;
}  // namespace salvavidas

namespace efectos {
// Sorting orders here: shadow -3, effects 4, throws 5, shield 6.
constexpr int kOrden = 4;
// Sets both the length of the clip and the removal of the object, so the two end together.
constexpr float kVidaCorazonRoto = 1.2f;
constexpr float kGravedadCorazonRoto = -0.3f;  // it floats up
constexpr float kVidaCorazonUp = 1.2f;
constexpr float kVidaResurreccion = 1.5f;
// The shield's clip: how long it lasts and how long it blinks before it goes.
constexpr float kDuracionEscudo = 8.f;
// Part of kDuracionEscudo, not added to it.
constexpr float kParpadeoEscudo = 1.5f;
constexpr float kCuadroEscudo = 0.15f;
// 18 pixels at the shield's scale, one more than the radius of the drawn bubble.
constexpr float kRadioEscudo = 1.2f;
// The body's centre, -0.32 in the player's units, at half size. arte::Escudo shifts its pivot by
// the same 0.16, so picture and collider stay together.
constexpr glm::vec2 kCentroEscudo{0.f, -0.16f};
constexpr int kOrdenEscudo = 6;
}  // namespace efectos

// Removes its object a while after it starts: the short-lived hearts and sparkles.
class RetiradaTemporal : public engine::Behaviour {
public:
    // Read once in OnStart, so it has to be set before the object starts; later changes do
    // nothing.
    float segundos = 1;
    void OnStart() override { Destroy(gameObject(), segundos); }
};

// Degrees about z; positive turns counter-clockwise.
glm::quat Giro(float grados) { return Transform::FromEuler({0.f, 0.f, grados}); }

// Position and turn are local, so the child moves with its parent and takes on its scale.
GameObject& Hijo(engine::Engine& e, GameObject& padre, const char* nombre, glm::vec3 local, float giro = 0) {
    GameObject& o = e.CreateObject(nombre, &padre.transform());
    o.transform().SetLocalPosition(local);
    o.transform().SetLocalRotation(Giro(giro));
    return o;
}

// `cuadros` counts single frames, not pairs: 4 gives a, b, a, b. Zero or less gives an empty list.
std::vector<engine::SpriteRef> Alternando(engine::SpriteRef a, engine::SpriteRef b, int cuadros) {
    std::vector<engine::SpriteRef> v;
    for (int i = 0; i < cuadros; ++i) v.push_back(i % 2 == 0 ? a : b);
    return v;
}

// States: the walking pair switches only between themselves, so the triggers the
// player sets every frame never cut a throw, a jump or a hit short; those end by
// themselves and go back to standing.
engine::AnimatorControllerRef ControladorJugador() {
    static const engine::AnimatorControllerRef c = [] {
        using namespace jugador;
        using T = engine::AnimatorTransition;
        const arte::Socorrista& a = arte::Jugador();
        auto ctl = std::make_shared<engine::AnimatorController>();
        ctl->name = "Jugador";
        ctl->entry = "quieto";
        ctl->states["quieto"] = Clip("quieto", {a.quieto[0], a.quieto[1]}, kCuadroQuieto, true);
        ctl->states["corre"] = Clip("corre", {a.corre[0], a.corre[1]}, kCuadroCorre, true);
        // Two states show the same picture for the same time, so each throw can have its own
        // trigger.
        ctl->states["lanzarPlatano"] = Clip("lanzarPlatano", {a.lanza}, kDuracionLanzar, false);
        ctl->states["lanzar"] = Clip("lanzar", {a.lanza}, kDuracionLanzar, false);
        ctl->states["salto"] = Clip("salto", {a.salta}, kDuracionSalto, false);
        // The red frame comes first, so the hit shows at once. With reduced motion its calm look
        // is the plain hit pose, and the flashing disappears.
        ctl->states["damage"] = Clip("damage", Alternando(a.golpeadoRojo, a.golpeado, kCuadrosGolpe), kCuadroGolpe, false);
        ctl->states["damage2"] =
            Clip("damage2", Alternando(a.golpeadoRojo, a.golpeado, kCuadrosGolpeFuerte), kCuadroGolpe, false);
        ctl->states["atraido"] = Clip("atraido", Alternando(a.golpeado, a.quieto[0], kCuadrosGolpe), kCuadroGolpe, false);
        // The hit pose for 0.3 s, then the lying figure. The loop below leaves this state out, so
        // he stays down until another trigger, such as "resucitar", takes him out of it.
        ctl->states["muerte"] = Clip("muerte", {a.golpeado, a.tendido}, 0.3f, false);
        ctl->states["resucitar"] =
            Clip("resucitar", Alternando(a.resucita, a.fantasma, kCuadrosResurreccion), kCuadroResurreccion, false);
        // Each row gives the kind, the state it leaves, the state it enters and the trigger's
        // name. "*" matches any state, so those actions can interrupt whatever is playing, whereas
        // running can begin only from standing.
        ctl->transitions = {
            {T::Trigger, "quieto", "corre", "jugadorCorre"},
            {T::Trigger, "corre", "quieto", "jugadorIdle"},
            {T::Trigger, "*", "muerte", "muerte"},
            {T::Trigger, "*", "resucitar", "resucitar"},
            {T::Trigger, "*", "damage2", "damage2"},
            {T::Trigger, "*", "damage", "damage"},
            {T::Trigger, "*", "atraido", "atraido"},
            {T::Trigger, "*", "salto", "salto"},
            {T::Trigger, "*", "lanzarPlatano", "jugadorLanzarPlatano"},
            {T::Trigger, "*", "lanzar", "jugadorLanzar"},
        };
        // These states play once and then return to standing. A new one-shot state has to be
        // listed here too, or nothing will bring it back.
        for (const char* s : {"lanzarPlatano", "lanzar", "salto", "damage", "damage2", "atraido", "resucitar"})
            ctl->transitions.push_back({T::AtEnd, s, "quieto", ""});
        return ctl;
    }();
    return c;
}

// Builds the components and children first and the script last, because the script's fields refer
// to them.
void Jugador(GameObject& root) {
    using namespace jugador;
    engine::Engine& e = root.engine();
    root.tag = "Jugador";
    root.transform().SetLocalScale({kEscala, kEscala, 1.f});

    auto& rb = root.AddComponent<engine::Rigidbody>();
    rb.SetMass(1);
    // Without gravity he stays at his height unless something moves him.
    rb.SetGravityScale(0);
    // A knock-back can push him but not tip him over.
    rb.SetFreezeRotation(true);
    auto& cuerpo = root.AddComponent<engine::CapsuleCollider>();
    cuerpo.size = kTamanoCuerpo;
    cuerpo.offset = kCentroCuerpo;
    // A trigger reports overlaps without blocking movement.
    cuerpo.SetTrigger(true);
    auto& sp = root.AddComponent<engine::SpriteRenderer>();
    // Gives the renderer a picture to show before the animator sets its first frame.
    sp.sprite = arte::Jugador().quieto[0];
    sp.highlightOnTop = true;  // his outline over whatever covers him
    auto& anim = root.AddComponent<engine::Animator>();
    anim.controller = ControladorJugador();
    auto& audio = root.AddComponent<engine::AudioSource>();
    auto& audio2 = root.AddComponent<engine::AudioSource>();

    GameObject& sombra = Hijo(e, root, "Sombra", kSombra);
    auto& spSombra = sombra.AddComponent<engine::SpriteRenderer>();
    spSombra.sprite = arte::Sombra();
    spSombra.sortingOrder = kOrdenSombra;
    spSombra.highlightOnTop = true;  // the ring at his feet

    // Landing on a creature in a jump hurts it as a weak shield does.
    GameObject& salto = Hijo(e, root, "damageEnemigosSalto", {0, 0, 0});
    // The child has a tag of its own, so whoever touches it can tell the feet from the body, which
    // is tagged "Jugador".
    salto.tag = "escudoDos";
    auto& zona = salto.AddComponent<engine::CircleCollider>();
    zona.radius = kRadioSalto;
    zona.offset = kCentroSalto;
    zona.SetTrigger(true);

    // A separate object, so that hits by projectiles and items can be told from contact with the
    // body.
    GameObject& disparos = Hijo(e, root, "colisionadorDisparos", {0, 0, 0});
    disparos.tag = "colisionadorDisparos";
    auto& caja = disparos.AddComponent<engine::BoxCollider>();
    caja.size = kTamanoDisparos;
    caja.offset = kCentroCuerpo;
    caja.SetTrigger(true);

    GameObject& l0 = Hijo(e, root, "LanzadorSalvavidas", kLanzadorSalvavidas, kGiroSalvavidas);
    // Turning the up axis by -50 leans it to the right, about (0.77, 0.64). The left launcher
    // mirrors both the position and the turn.
    GameObject& l1 = Hijo(e, root, "LanzadorPlatanoDerecha", kLanzadorPlatanoDerecha, -kGiroPlatano);
    GameObject& l2 = Hijo(e, root, "LanzadorPlatanoIzquierda", kLanzadorPlatanoIzquierda, kGiroPlatano);
    // The heart-up follows the object of this name; both hearts start here.
    GameObject& l3 = Hijo(e, root, "LanzadorCorazonRoto", kLanzadorCorazon);

    // The leading :: picks the global script class; plain Jugador would be this function.
    auto& j = root.AddComponent<::Jugador>();
    // The scene's interstitial, shown on pause (the player is placed after the scene has it).
    if (GameObject* ad = e.Find("AdManager")) j.anuncioIntersticial = services::Intersticial(*ad);
    // The sounds are told apart only by their place in the list, so inserting or reordering one
    // shifts the meaning of the others.
    j.audioPlayer = {Sound("hurt"), sonidos::Resurreccion(), sonidos::Campanilla(), Sound("jump"), sonidos::Atraido(),
                     sonidos::DolorFuerte()};
    j.miAudio = RefTo(audio);
    j.miAudio2 = RefTo(audio2);
    j.miSp = RefTo(sp);
    j.velocidad = kVelocidad;
    // Names of templates: the objects themselves do not exist yet.
    j.plantillaPlatano = kPlantillaPlatano;
    j.plantillaSalvavidas = kPlantillaSalvavidas;
    j.plantillaEfectoResurreccion = kPlantillaEfectoResurreccion;
    j.plantillaCorazonRoto = kPlantillaCorazonRoto;
    j.plantillaCorazonUp = kPlantillaCorazonUp;
    j.plantillaEscudo = kPlantillaEscudo;
    j.shadow = sombra.ref();
    j.damageEnemigosSalto = salto.ref();
    j.colisionadorDisparos = disparos.ref();
    j.fuerzaRb = kFuerzaRb;
    // The order matters: lifebuoy, banana to the right, banana to the left, hearts.
    j.lanzadores = {l0.ref(), l1.ref(), l2.ref(), l3.ref()};
    // Lifebuoy first, then banana. This does not run parallel to `lanzadores`: both banana
    // launchers share the second force.
    j.fuerzaLanzamiento = {kFuerzaSalvavidas, kFuerzaPlatano};
}

// The part that banana and lifebuoy have in common: a body that falls, a trigger circle and a
// picture. Rotation is left free, unlike the player's. The callers add the sound source and their
// own script.
void Arrojadizo(GameObject& root, const char* tag, float masa, float gravedad, float radio, engine::SpriteRef dibujo,
                int orden) {
    root.tag = tag;
    auto& rb = root.AddComponent<engine::Rigidbody>();
    rb.SetMass(masa);
    rb.SetGravityScale(gravedad);
    auto& col = root.AddComponent<engine::CircleCollider>();
    col.radius = radio;
    col.SetTrigger(true);
    auto& sp = root.AddComponent<engine::SpriteRenderer>();
    sp.sprite = std::move(dibujo);
    sp.sortingOrder = orden;
}

// kMasa, kRadio and the rest come from the namespace opened here. Salvavidas uses the same names
// with other values, so check which one is open before moving code between the two.
void Platano(GameObject& root) {
    using namespace platano;
    Arrojadizo(root, "Platano", kMasa, kGravedad, kRadio, arte::Platano(), kOrden);
    auto& audio = root.AddComponent<engine::AudioSource>();
    auto& p = root.AddComponent<::Platano>();
    // The banana is given the splash's template; the lifebuoy has no counterpart.
    p.efectoPlatano = kPlantillaSalpicadura;
    p.audio_ = Sound("throw");
    p.miAudio = RefTo(audio);
}

void Salvavidas(GameObject& root) {
    using namespace salvavidas;
    Arrojadizo(root, "Salvavidas", kMasa, kGravedad, kRadio, arte::Salvavidas(), kOrden);
    auto& audio = root.AddComponent<engine::AudioSource>();
    auto& s = root.AddComponent<::Salvavidas>();
    s.audio_ = Sound("throw");
    s.miAudio = RefTo(audio);
}

// It has no body, so physics does not move it.
void Salpicadura(GameObject& root) {
    auto& sp = root.AddComponent<engine::SpriteRenderer>();
    sp.sprite = arte::Salpicadura();
    sp.sortingOrder = efectos::kOrden;
    auto& audio = root.AddComponent<engine::AudioSource>();
    audio.clip = Sound("splat");
    // The splat starts by itself when the object is created.
    audio.playOnCreate = true;
    root.AddComponent<EfectoPlatano>();
}

// Sets the time right after adding the component, before its OnStart reads it.
void Temporal(GameObject& root, float segundos) { root.AddComponent<RetiradaTemporal>().segundos = segundos; }

// It has a body but no collider: it drifts upward and touches nothing.
void CorazonRoto(GameObject& root) {
    using namespace efectos;
    auto& rb = root.AddComponent<engine::Rigidbody>();
    rb.SetGravityScale(kGravedadCorazonRoto);
    rb.SetFreezeRotation(true);
    auto& sp = root.AddComponent<engine::SpriteRenderer>();
    sp.sprite = arte::CorazonRoto(0);
    sp.sortingOrder = kOrden;
    // Built for the first heart and shared by later ones; it holds only the clip and nothing about
    // a single heart.
    static const engine::AnimatorControllerRef ctl = [] {
        auto c = std::make_shared<engine::AnimatorController>();
        c->name = "CorazonRoto";
        c->entry = "rompe";
        // Three frames of 1.2 / 3 = 0.4 s: whole, cracked, split. The object is removed as the
        // last one ends.
        c->states["rompe"] = Clip("rompe", {arte::CorazonRoto(0), arte::CorazonRoto(1), arte::CorazonRoto(2)},
                                  kVidaCorazonRoto / 3, false);
        return c;
    }();
    root.AddComponent<engine::Animator>().controller = ctl;
    Temporal(root, kVidaCorazonRoto);
}

void CorazonUp(GameObject& root) {
    using namespace efectos;
    auto& sp = root.AddComponent<engine::SpriteRenderer>();
    sp.sprite = arte::CorazonUp(0);
    sp.sortingOrder = kOrden;
    static const engine::AnimatorControllerRef ctl = [] {
        auto c = std::make_shared<engine::AnimatorController>();
        c->name = "CorazonUp";
        c->entry = "late";
        // Five frames of 0.24 s: small and full twice, like two beats, then the fading one.
        c->states["late"] = Clip("late", {arte::CorazonUp(0), arte::CorazonUp(1), arte::CorazonUp(0), arte::CorazonUp(1),
                                          arte::CorazonUp(2)}, kVidaCorazonUp / 5, false);
        return c;
    }();
    root.AddComponent<engine::Animator>().controller = ctl;
    // There is no Rigidbody here; following the launch point is left to this script.
    root.AddComponent<corazonUp>();
    Temporal(root, kVidaCorazonUp);
}

void EfectoResurreccion(GameObject& root) {
    auto& fx = root.AddComponent<engine::VisualEffect>();
    // The longest spark lives 1.1 s and the object 1.5 s, so sparks born at the start are gone
    // before it is removed.
    fx.count = 36;
    fx.speedMin = 1.5f;
    fx.speedMax = 3.5f;
    fx.lifeMin = 0.5f;
    fx.lifeMax = 1.1f;
    fx.gravity = 1.5f;  // sparkles drift upward
    fx.colors = {{255, 236, 120, 255}, {255, 255, 255, 255}, {140, 230, 255, 255}};
    fx.playOnCreate = true;
    Temporal(root, efectos::kVidaResurreccion);
}

// An object of its own with its own body, not one of the children built with the player.
void Escudo(GameObject& root) {
    using namespace efectos;
    root.tag = "escudo";
    auto& rb = root.AddComponent<engine::Rigidbody>();
    // Gravity and collisions do not move a kinematic body, so they cannot push the shield away
    // from the player.
    rb.SetBodyType(engine::BodyType::Kinematic);  // follows the player by code
    auto& col = root.AddComponent<engine::CircleCollider>();
    col.radius = kRadioEscudo;
    col.offset = kCentroEscudo;
    col.SetTrigger(true);
    auto& sp = root.AddComponent<engine::SpriteRenderer>();
    sp.sprite = arte::Escudo(0);
    sp.sortingOrder = kOrdenEscudo;
    static const engine::AnimatorControllerRef ctl = [] {
        std::vector<engine::SpriteRef> cuadros;
        // The division is cut to whole frames: 6.5 / 0.15 gives 43 steady frames and 8 / 0.15
        // gives 53 in all, so the last 10 frames, 1.5 s, are the blinking.
        const int brillo = static_cast<int>((kDuracionEscudo - kParpadeoEscudo) / kCuadroEscudo);
        const int total = static_cast<int>(kDuracionEscudo / kCuadroEscudo);
        // Steady frames go through the four glint phases. After that, odd frames show the almost
        // gone bubble and even ones the full bubble.
        for (int i = 0; i < total; ++i) cuadros.push_back(i < brillo ? arte::Escudo(i % 4) : arte::Escudo(i % 2 ? 4 : 0));
        engine::AnimationClip clip = Clip("escudo", std::move(cuadros), kCuadroEscudo, false);
        // A new shield may come as this one goes; the enabling comes first, since
        // nothing of an object runs once it is being destroyed.
        clip.events = {{clip.length(), "HabilitarPoderUsarEscudo"}, {clip.length(), "DestruirObjeto"}};
        auto c = std::make_shared<engine::AnimatorController>();
        c->name = "Escudo";
        c->entry = "escudo";
        // The clip is moved away here, so its events have to be complete by now.
        c->states["escudo"] = std::move(clip);
        return c;
    }();
    auto& anim = root.AddComponent<engine::Animator>();
    anim.controller = ctl;
    auto& audio = root.AddComponent<engine::AudioSource>();
    auto& es = root.AddComponent<escudo>();
    es.anim = RefTo(anim);
    es.miAudio = RefTo(audio);
    es.miAudioClip = sonidos::EscudoArriba();
}

}  // namespace

// Only stores which function builds which template; no object is created here. The names are the
// builder functions above, not the script classes that share some of them.
void RegisterPlayerTemplates(engine::Engine& engine) {
    auto& t = engine.templates();
    t.Add(kPlantillaJugador, Jugador);
    t.Add(kPlantillaPlatano, Platano);
    t.Add(kPlantillaSalvavidas, Salvavidas);
    t.Add(kPlantillaSalpicadura, Salpicadura);
    t.Add(kPlantillaCorazonRoto, CorazonRoto);
    t.Add(kPlantillaCorazonUp, CorazonUp);
    t.Add(kPlantillaEfectoResurreccion, EfectoResurreccion);
    t.Add(kPlantillaEscudo, Escudo);
}

// Returns the spawner's script, already filled in. Keep every path going through EndBuild, or the
// build opened here stays open.
InstanciarJugador& AddPlayerSpawner(engine::Engine& engine, bool smartphone) {
    // Built as one piece, so the player appears once the spawner's fields are set.
    engine.scene().BeginBuild();
    GameObject& o = engine.CreateObject("InstanciarJugador");
    o.transform().SetPosition(jugador::kInicio);
    auto& s = o.AddComponent<InstanciarJugador>();
    s.jugador = kPlantillaJugador;
    // Exactly one of the two flags is true.
    s.Smartphone = smartphone;
    s.PC = !smartphone;
    engine.scene().EndBuild();
    return s;
}

}  // namespace content::play
