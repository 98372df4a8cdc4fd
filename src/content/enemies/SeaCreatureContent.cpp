#include "content/enemies/SeaCreatureContent.hpp"

#include <string>

#include "content/RefTo.hpp"
#include "content/enemies/EnemyEffectsContent.hpp"
#include "content/enemies/SeaCreatureArt.hpp"
#include "content/enemies/SeaCreatureSounds.hpp"
#include "content/play/BeachContent.hpp"
#include "content/play/DirectorContent.hpp"
#include "content/play/FloatingPointsContent.hpp"
#include "enemies/Caracola.hpp"
#include "enemies/Tiburon.hpp"
#include "enemies/galapago.hpp"
#include "enemies/huevo.hpp"
#include "flow/RunTally.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/navigation/NavMeshAgent.hpp"
#include "platform/physics/CircleCollider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/SpriteRenderer.hpp"

namespace content::enemies {

namespace {

using engine::GameObject;
using play::kMascaraMar;
using play::kMascaraPlaya;

// What a designer tunes for each creature. Lengths in metres (one unit), speeds
// in m/s, accelerations in m/s². Bodies have a mass of 1 kg, so a death impulse
// is the speed it is thrown up at; the torque pushes for one 0.02 s physics step.
//
// Sharks keep to the sea. Conches and turtles walk the sand and the water along
// the shore: they come in at y -1.2 or -1.5 and chase a point 0.9 below the
// lifeguard, who stands at y 0 or higher, so both reach below the shore line.
namespace tiburon {
constexpr std::uint32_t kAreas = kMascaraMar;
constexpr float kRadioAgente = 0.5f;
constexpr float kAceleracion = 4.f;       // a heavy turn; the speed is drawn 1..2 as it roams
constexpr float kParada = 0.1f;
// The body's circle: the fin and back that show above the water and the body
// seen under it. Its reach sets how near a swimmer comes before the shark
// notices it (0.85 to 0.95 between centres for a child or a Willy), and so how
// often the signed bite test passes.
constexpr float kRadio = 0.45f;
constexpr glm::vec2 kCentro{0.f, 0.05f};
constexpr int kOrdenInicial = 3;     // before its first band (it spawns well below -1)
constexpr float kFuerzaRb = 6.f;     // rises about 1.8 m in the 0.48 s before it goes
constexpr float kTorqueRb = 60.f;    // about a turn in that time
}  // namespace tiburon

namespace caracola {
constexpr std::uint32_t kAreas = kMascaraPlaya | kMascaraMar;
constexpr float kRadioAgente = 0.35f;
constexpr float kVelocidad = 1.6f;   // a little over half the lifeguard's walk: he can get away
constexpr float kAceleracion = 8.f;
constexpr float kParada = 0.15f;
constexpr float kRadio = 0.35f;      // the shell and its foot
constexpr glm::vec2 kCentro{0.f, -0.1f};
constexpr glm::vec3 kSombra{0.f, -0.42f, 0.f};
constexpr int kAnchoSombra = 14;     // pixels
constexpr float kFuerzaRb = 5.f;     // about 1.2 m up in the 0.39 s before it goes
constexpr float kTorqueRb = 50.f;
}  // namespace caracola

namespace galapago {
constexpr std::uint32_t kAreas = kMascaraPlaya | kMascaraMar;
constexpr float kRadioAgente = 0.5f;
constexpr float kVelocidad = 1.3f;   // slower than the conch; 1 once it has been hit
constexpr float kAceleracion = 6.f;
constexpr float kParada = 0.3f;
constexpr float kRadio = 0.4f;
constexpr glm::vec2 kCentro{0.f, -0.1f};
constexpr glm::vec3 kSombra{0.f, -0.5f, 0.f};
constexpr int kAnchoSombra = 22;
constexpr float kFuerzaRb = 5.f;
constexpr float kTorqueRb = 80.f;
}  // namespace galapago

namespace huevo {
// The picture rolls above its shadow; the body and the launch point are at the shadow.
constexpr float kAlturaImagen = 0.22f;
constexpr float kRadio = 0.2f;        // circle1: what the lifeguard and the shield meet
constexpr float kRadioImagen = 0.16f; // circle2, on the picture: it goes with it
constexpr int kAnchoSombra = 6;
constexpr int kOrden = 4;
}  // namespace huevo

// The egg rolls out at the turtle's front feet, on its own shadow's line, on
// the side it faces: low enough for the lifeguard to jump it.
constexpr glm::vec3 kLanzador1{-arte::kPieGalapagoX, galapago::kSombra.y, 0.f};
constexpr glm::vec3 kLanzador2{arte::kPieGalapagoX, galapago::kSombra.y, 0.f};

constexpr int kOrdenSombra = -3;

// Plays the bite when the shark's "ataque" clip starts (an animation event).
class SonidoMordisco : public engine::Behaviour {
public:
    engine::AudioClipRef clip;
    engine::Ref<engine::AudioSource> fuente;
    SonidoMordisco() {
        Expose("SonarMordisco", [this] {
            if (auto* s = fuente.get(); s && clip) s->PlayOneShot(clip);
        });
    }
};

engine::Rigidbody& Cuerpo(GameObject& root) {
    auto& rb = root.AddComponent<engine::Rigidbody>();
    rb.SetBodyType(engine::BodyType::Kinematic);  // the agent moves it until it dies
    rb.SetMass(1.f);
    return rb;
}

engine::CircleCollider& Circulo(GameObject& o, float radio, glm::vec2 centro) {
    auto& col = o.AddComponent<engine::CircleCollider>();
    col.radius = radio;
    col.offset = centro;
    col.SetTrigger(true);
    return col;
}

engine::NavMeshAgent& Agente(GameObject& root, float radio, float velocidad, float aceleracion, float parada,
                             std::uint32_t areas) {
    auto& a = root.AddComponent<engine::NavMeshAgent>();
    a.radius = radio;
    a.SetSpeed(velocidad);
    a.acceleration = aceleracion;
    a.stoppingDistance = parada;
    a.areaMask = areas;
    return a;
}

GameObject& Sombra(GameObject& root, glm::vec3 donde, int ancho) {
    GameObject& s = root.engine().CreateObject("sombra", &root.transform());
    s.transform().SetLocalPosition(donde);
    auto& sp = s.AddComponent<engine::SpriteRenderer>();
    sp.sprite = arte::Sombra(ancho);
    sp.sortingOrder = kOrdenSombra;
    return s;
}

void Tiburon(GameObject& root) {
    using namespace tiburon;
    root.tag = "Tiburon";
    Agente(root, kRadioAgente, 0.f, kAceleracion, kParada, kAreas);
    Cuerpo(root);
    Circulo(root, kRadio, kCentro);
    root.AddComponent<engine::SortingGroup>().sortingOrder = kOrdenInicial;
    root.AddComponent<engine::SpriteRenderer>().sprite = arte::ReposoTiburon();
    root.AddComponent<engine::Animator>().controller = arte::ControladorTiburon();
    auto& audio = root.AddComponent<engine::AudioSource>();
    auto& mordisco = root.AddComponent<SonidoMordisco>();
    mordisco.clip = sonidos::Mordisco();
    mordisco.fuente = RefTo(audio);
    auto& t = root.AddComponent<::Tiburon>();
    t.PuntosTiburon = kPlantillaPuntosTiburon;
    t.EfectoParticulas = kPlantillaEfectoParticulas;
    t.fuerzaRb = kFuerzaRb;
    t.torqueRb = kTorqueRb;
}

void Caracola(GameObject& root) {
    using namespace caracola;
    root.tag = "Caracola";
    Agente(root, kRadioAgente, kVelocidad, kAceleracion, kParada, kAreas);
    Cuerpo(root);
    Circulo(root, kRadio, kCentro);
    root.AddComponent<engine::SpriteRenderer>().sprite = arte::ReposoCaracola();
    root.AddComponent<engine::Animator>().controller = arte::ControladorCaracola();
    GameObject& sombra = Sombra(root, kSombra, kAnchoSombra);
    auto& c = root.AddComponent<::Caracola>();
    c.PuntosCaracola = kPlantillaPuntosCaracola;
    c.EfectoParticulas = kPlantillaEfectoParticulas;
    c.sombra = sombra.ref();
    c.fuerzaRb = kFuerzaRb;
    c.torqueRb = kTorqueRb;
}

GameObject& Capa(GameObject& root, const char* nombre, arte::CapaGalapago capa) {
    GameObject& o = root.engine().CreateObject(nombre, &root.transform());
    o.AddComponent<engine::SpriteRenderer>().sprite = arte::ReposoGalapago(capa);
    o.AddComponent<engine::Animator>().controller = arte::ControladorGalapago(capa);
    return o;
}

void Galapago(GameObject& root) {
    using namespace galapago;
    using arte::CapaGalapago;
    engine::Engine& e = root.engine();
    root.tag = "Galapago";
    Agente(root, kRadioAgente, kVelocidad, kAceleracion, kParada, kAreas);
    Cuerpo(root);
    Circulo(root, kRadio, kCentro);
    root.AddComponent<engine::AudioSource>();
    GameObject& piel = Capa(root, "piel", CapaGalapago::Piel);
    GameObject& concha = Capa(root, "concha", CapaGalapago::Concha);
    GameObject& gorra = Capa(root, "gorra", CapaGalapago::Gorra);
    GameObject& normal = Capa(root, "normal", CapaGalapago::Normal);
    GameObject& sombra = Sombra(root, kSombra, kAnchoSombra);
    GameObject& l1 = e.CreateObject("lanzador1", &root.transform());
    l1.transform().SetLocalPosition(kLanzador1);
    GameObject& l2 = e.CreateObject("lanzador2", &root.transform());
    l2.transform().SetLocalPosition(kLanzador2);

    auto& g = root.AddComponent<::galapago>();
    g.animPiel = RefTo(*piel.GetComponent<engine::Animator>());
    g.animConcha = RefTo(*concha.GetComponent<engine::Animator>());
    g.animGorra = RefTo(*gorra.GetComponent<engine::Animator>());
    g.animNormal = RefTo(*normal.GetComponent<engine::Animator>());
    g.sp1_0 = RefTo(*piel.GetComponent<engine::SpriteRenderer>());
    g.sp2_0 = RefTo(*concha.GetComponent<engine::SpriteRenderer>());
    g.sp3_0 = RefTo(*gorra.GetComponent<engine::SpriteRenderer>());
    g.sp4_1 = RefTo(*normal.GetComponent<engine::SpriteRenderer>());
    g.fuerzaRb = kFuerzaRb;
    g.torqueRb = kTorqueRb;
    g.PuntosGalapago = kPlantillaPuntosGalapago;
    g.EfectoParticulas = kPlantillaEfectoParticulas;
    g.Disparo = kPlantillaHuevo;
    g.sombra = sombra.ref();
    g.lanzador1 = l1.ref();
    g.lanzador2 = l2.ref();
    g.miAudioClip = sonidos::GolpeGalapago();
}

void Huevo(GameObject& root) {
    using namespace huevo;
    root.tag = kTagHuevo;
    auto& rb = root.AddComponent<engine::Rigidbody>();
    rb.SetBodyType(engine::BodyType::Kinematic);
    rb.SetGravityScale(0);
    auto& c1 = Circulo(root, kRadio, {0.f, kAlturaImagen});
    auto& sombra = root.AddComponent<engine::SpriteRenderer>();
    sombra.sprite = arte::Sombra(kAnchoSombra);
    sombra.sortingOrder = kOrden - 1;
    auto& audio = root.AddComponent<engine::AudioSource>();
    // The second circle rides on the picture: its own entries go to the picture,
    // which has no behaviour, so one touch makes one hit.
    GameObject& imagen = root.engine().CreateObject("imagenHuevo", &root.transform());
    imagen.transform().SetLocalPosition({0.f, kAlturaImagen, 0.f});
    auto& sp = imagen.AddComponent<engine::SpriteRenderer>();
    sp.sprite = arte::Huevo();
    sp.sortingOrder = kOrden;
    auto& c2 = Circulo(imagen, kRadioImagen, {0.f, 0.f});

    auto& h = root.AddComponent<::huevo>();
    h.imagenHuevo = imagen.ref();
    h.explosionFruta = kPlantillaExplosionFruta;
    h.audio_ = sonidos::LanzaHuevo();
    h.audio_2 = sonidos::HuevoEscudo();
    h.miAudio = RefTo(audio);
    h.circle1 = RefTo(c1);
    h.circle2 = RefTo(c2);
}

play::PuntosFlotantes Puntos(const char* texto) {
    play::PuntosFlotantes p;
    p.texto = texto;
    p.color = {255, 226, 80, 255};  // a kill's gold, apart from a rescue's green
    return p;
}

}  // namespace

void RegisterSeaCreatureTemplates(engine::Engine& engine) {
    if (auto* tally = RunTally::De(engine)) {
        for (const char* kind : {"shark", "conch", "turtle"}) tally->Declare("kills", kind);
        tally->Declare("eggs_fired");
        tally->Declare("damage_taken");
    }
    RegisterEnemyEffectTemplates(engine);
    auto& t = engine.templates();
    t.Add(play::kPlantillaTiburon, Tiburon);
    t.Add(play::kPlantillaCaracola, Caracola);
    t.Add(play::kPlantillaGalapago, Galapago);
    t.Add(kPlantillaHuevo, Huevo);
    play::RegistrarPuntosFlotantes(engine, kPlantillaPuntosTiburon, Puntos("+75"));
    play::RegistrarPuntosFlotantes(engine, kPlantillaPuntosCaracola, Puntos("+50"));
    play::RegistrarPuntosFlotantes(engine, kPlantillaPuntosGalapago, Puntos("+150"));
}

}  // namespace content::enemies
