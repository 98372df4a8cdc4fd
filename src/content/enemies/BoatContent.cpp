#include "content/enemies/BoatContent.hpp"

#include <array>
#include <string>

#include "content/RefTo.hpp"
#include "content/enemies/BoatArt.hpp"
#include "content/enemies/BoatSounds.hpp"
#include "content/enemies/ClearingZoneContent.hpp"
#include "content/enemies/EnemyEffectsContent.hpp"
#include "content/play/BeachContent.hpp"
#include "content/play/DirectorContent.hpp"
#include "content/play/FloatingPointsContent.hpp"
#include "enemies/Lancha.hpp"
#include "enemies/Mascara.hpp"
#include "enemies/Mono.hpp"
#include "enemies/Pina.hpp"
#include "flow/RunTally.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/navigation/NavMeshAgent.hpp"
#include "platform/physics/CircleCollider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/render/VisualEffect.hpp"

namespace content::enemies {

namespace {

namespace art = boat_art;
using engine::GameObject;

// The boat. Four monkeys and a count from 0: every monkey must be shot before it
// blows up, which is what makes the 500 points worth the bananas.
namespace lancha {
constexpr int kMonos = 4;
constexpr int kContadorInicial = 0;
// m/s². A boat held down on its line is put back every frame step, and the
// navigation then takes it up afresh from rest: it only slides along the line if
// it has its speed (up to 5 m/s) back within one frame of 1/60 s.
constexpr float kAceleracion = 400.f;
constexpr float kRadioAgente = 1.f;  // the largest an agent may be
constexpr int kOrden = 4;            // in front of the swimmers further out
// Hull stripes: red, navy, emerald, sunflower, white, sky.
const engine::ColorRange kColores{{214, 48, 48, 255},  {36, 64, 150, 255},   {30, 150, 100, 255},
                                  {244, 196, 40, 255}, {245, 245, 245, 255}, {90, 180, 235, 255}};
// The monkeys' seats along the deck (m, from the boat's middle), waist-deep in the hull.
constexpr std::array<float, kMonos> kPuestosX{-1.3f, -0.45f, 0.45f, 1.3f};
constexpr float kPuestoY = 0.4f;
constexpr glm::vec3 kExplosion{0.f, 0.1f, 0.f};
constexpr int kOrdenFondo = 0, kOrdenMonos = 1, kOrdenCasco = 2, kOrdenFranja = 3;
}  // namespace lancha

// The monkeys: each throws every 5 to 9 s, so a four-monkey boat sends a fruit
// about every 1.7 s, and one boat alone is a nuisance, not a wall.
namespace mono {
constexpr float kTiempoMinimoDisparo = 5.f, kTiempoMaximoDisparo = 9.f;
constexpr float kRadio = 0.3f;                // what bananas and lifebuoys touch
constexpr glm::vec2 kCentro{0.f, 0.05f};
constexpr float kMasa = 1.f;                  // the death leap: 2.5..4 m/s up
constexpr glm::vec3 kDisparador{0.f, 0.45f, 0.f};  // above the head, where the hands meet
constexpr float kGiroDisparador = 20.f;       // tilted outward: the dead fly off the side they sat on
// Hats: straw, red, navy, black. Shirts: white-grey stripes, red, blue, green.
const engine::ColorRange kSombreros{{236, 206, 120, 255}, {210, 40, 40, 255}, {40, 50, 120, 255}, {50, 44, 44, 255}};
const engine::ColorRange kCamisas{{250, 250, 250, 255}, {230, 70, 60, 255}, {70, 130, 230, 255}, {70, 190, 90, 255}};
constexpr int kOrdenBase = 0, kOrdenCuerpo = 1, kOrdenSombrero = 2;
}  // namespace mono

namespace pina {
constexpr float kMasa = 2.5f;    // the monkey's spin (45 N·m for a step) turns it about twice a second
constexpr float kRadioFruta = 0.25f;
constexpr float kRadioCorona = 0.16f;
constexpr glm::vec2 kCentroCorona{0.f, 0.3f};
constexpr int kOrden = 8;        // over the boats and the swimmers
}  // namespace pina

// The boat's blast: the creatures' burst, fire and smoke on top, a boom, and the
// clearing zone.
namespace explosion {
constexpr float kVida = 1.f;     // the object goes by then, zone and all
const engine::ColorRange kFuego{{255, 220, 90, 255}, {255, 140, 30, 255}, {220, 60, 20, 255}, {70, 60, 60, 255}};
}  // namespace explosion

class RetiradaTrasInicio : public engine::Behaviour {
public:
    float segundos = 1;
    void OnStart() override { Destroy(gameObject(), segundos); }
};

GameObject& Hijo(GameObject& padre, const char* nombre, glm::vec3 local, float giro = 0) {
    GameObject& o = padre.engine().CreateObject(nombre, &padre.transform());
    o.transform().SetLocalPosition(local);
    o.transform().SetLocalEulerAngles({0, 0, giro});
    return o;
}

engine::SpriteRenderer& Dibujo(GameObject& o, engine::SpriteRef sprite, int orden) {
    auto& sp = o.AddComponent<engine::SpriteRenderer>();
    sp.sprite = std::move(sprite);
    sp.sortingOrder = orden;
    return sp;
}

// One layer of a monkey: a child with its sprite and its own animator.
engine::Animator& Capa(GameObject& monoObj, const char* nombre, art::CapaMono capa, int orden,
                       engine::SpriteRenderer** sp = nullptr) {
    GameObject& o = Hijo(monoObj, nombre, {0, 0, 0});
    auto& r = Dibujo(o, art::ReposoMono(capa), orden);
    if (sp) *sp = &r;
    auto& a = o.AddComponent<engine::Animator>();
    a.controller = art::ControladorMono(capa);
    return a;
}

void Mono_(GameObject& boat, int puesto) {
    using namespace mono;
    const float x = lancha::kPuestosX[static_cast<std::size_t>(puesto)];
    GameObject& o = Hijo(boat, "Mono", {x, lancha::kPuestoY, 0});
    o.tag = "Mono";
    o.AddComponent<engine::SortingGroup>().sortingOrder = lancha::kOrdenMonos;
    auto& rb = o.AddComponent<engine::Rigidbody>();
    rb.SetBodyType(engine::BodyType::Kinematic);  // rides the boat until it dies
    rb.SetMass(kMasa);
    auto& col = o.AddComponent<engine::CircleCollider>();
    col.radius = kRadio;
    col.offset = kCentro;
    col.SetTrigger(true);

    engine::SpriteRenderer *spSombrero = nullptr, *spCuerpo = nullptr;
    auto& base = Capa(o, "base", art::CapaMono::Base, kOrdenBase);
    auto& cuerpo = Capa(o, "cuerpo", art::CapaMono::Cuerpo, kOrdenCuerpo, &spCuerpo);
    auto& sombrero = Capa(o, "sombrero", art::CapaMono::Sombrero, kOrdenSombrero, &spSombrero);
    GameObject& mascara = Hijo(o, "Mascara", {0, 0, 0});
    Dibujo(mascara, art::MascaraMono(), Mascara::kOrdenDelante);
    mascara.AddComponent<Mascara>();
    GameObject& disparador = Hijo(o, "disparador", kDisparador, x < 0 ? kGiroDisparador : -kGiroDisparador);

    auto& m = o.AddComponent<Mono>();
    m.lancha = boat.ref();
    m.rb = RefTo(rb);
    m.AnimSombrero = RefTo(sombrero);
    m.AnimCuerpo = RefTo(cuerpo);
    m.AnimBase = RefTo(base);
    m.SpSombrero = RefTo(*spSombrero);
    m.SpCuerpo = RefTo(*spCuerpo);
    m.PuntosMono = kPlantillaPuntosMono;
    m.EfectoParticulas = kPlantillaEfectoParticulas;
    m.disparador = disparador.ref();
    m.tiempoMinimoDisparo = kTiempoMinimoDisparo;
    m.tiempoMaximoDisparo = kTiempoMaximoDisparo;
    m.pina = kPlantillaPina;
    m.colorSombreroRango = kSombreros;
    m.colorCuerpoRango = kCamisas;
}

void Lancha_(GameObject& root) {
    using namespace lancha;
    root.tag = "Lancha";
    auto& agente = root.AddComponent<engine::NavMeshAgent>();
    agente.acceleration = kAceleracion;
    agente.radius = kRadioAgente;
    agente.areaMask = play::kMascaraMar;
    root.AddComponent<engine::SortingGroup>().sortingOrder = kOrden;

    Dibujo(Hijo(root, "fondo", {0, 0, 0}), art::LanchaFondo(), kOrdenFondo);
    Dibujo(Hijo(root, "casco", {0, 0, 0}), art::LanchaCasco(), kOrdenCasco);
    GameObject& franja = Hijo(root, "spriteMascara", {0, 0, 0});
    Dibujo(franja, art::LanchaFranja(), kOrdenFranja);
    GameObject& punto = Hijo(root, "instanciadorExplosion", kExplosion);
    for (int i = 0; i < kMonos; ++i) Mono_(root, i);

    auto& l = root.AddComponent<Lancha>();
    l.spriteMascara = franja.ref();
    l.EfectoParticulas = kPlantillaExplosionLancha;
    l.instanciadorExplosion = punto.ref();
    l.puntosLancha = kPlantillaPuntosLancha;
    l.colorLanchaRango = kColores;
    l.contadorParaExplosion = kContadorInicial;
}

void Pina_(GameObject& root) {
    using namespace pina;
    root.tag = "Pina";
    auto& rb = root.AddComponent<engine::Rigidbody>();
    rb.SetMass(kMasa);
    rb.SetGravityScale(0);  // its velocity is set every step
    auto& fruta = root.AddComponent<engine::CircleCollider>();
    fruta.radius = kRadioFruta;
    fruta.SetTrigger(true);
    auto& corona = root.AddComponent<engine::CircleCollider>();
    corona.radius = kRadioCorona;
    corona.offset = kCentroCorona;
    corona.SetTrigger(true);
    Dibujo(root, art::Frutas().front(), kOrden);
    auto& audio = root.AddComponent<engine::AudioSource>();

    auto& p = root.AddComponent<Pina>();
    p.sprites = art::Frutas();
    p.explosionFruta = kPlantillaExplosionFruta;
    p.audio_ = boat_sounds::Lanzamiento();
    p.audio_2 = boat_sounds::Rebote();
    p.miAudio = RefTo(audio);
    p.circle1 = RefTo(fruta);
    p.circle2 = RefTo(corona);
}

void ExplosionLancha(GameObject& root) {
    using namespace explosion;
    // The creatures' own burst under the fire, when that content is there.
    if (const auto* burst = root.engine().templates().Get(kPlantillaEfectoParticulas)) (*burst)(root);
    GameObject& fuego = Hijo(root, "fuego", {0, 0, 0});
    auto& fx = fuego.AddComponent<engine::VisualEffect>();
    fx.count = 48;
    fx.speedMin = 1.5f;
    fx.speedMax = 5.f;
    fx.lifeMin = 0.3f;
    fx.lifeMax = 0.85f;
    fx.sizeMin = 0.1f;
    fx.sizeMax = 0.26f;
    fx.gravity = -2.f;
    fx.colors = kFuego;
    fx.sortingOrder = 21;
    fx.playOnCreate = true;
    auto& boom = fuego.AddComponent<engine::AudioSource>();
    boom.clip = boat_sounds::ExplosionLancha();
    boom.playOnCreate = true;
    AddClearingZone(root);
    root.AddComponent<RetiradaTrasInicio>().segundos = kVida;
}

play::PuntosFlotantes PuntosMono() {
    play::PuntosFlotantes p;
    p.texto = "+125";
    p.color = {255, 220, 90, 255};
    p.usaAudio2 = true;  // the shot monkey's screech
    p.gritoMono = boat_sounds::Chillidos();
    return p;
}

play::PuntosFlotantes PuntosLancha() {
    play::PuntosFlotantes p;
    p.texto = "+500";
    p.color = {255, 170, 40, 255};
    p.escala = 1.6f;
    p.velocidadPuntos = 3.f;
    p.visible = 3.f;
    return p;
}

}  // namespace

void RegisterBoatTemplates(engine::Engine& engine) {
    if (auto* tally = RunTally::De(engine)) {
        tally->Declare("kills", "boat");
        tally->Declare("kills", "monkey");
        tally->Declare("pineapples_stopped");
    }
    RegisterEnemyEffectTemplates(engine);
    RegisterClearingZoneTemplates(engine);
    auto& t = engine.templates();
    t.Add(play::kPlantillaLancha, Lancha_);
    t.Add(kPlantillaPina, Pina_);
    t.Add(kPlantillaExplosionLancha, ExplosionLancha);
    play::RegistrarPuntosFlotantes(engine, kPlantillaPuntosMono, PuntosMono());
    play::RegistrarPuntosFlotantes(engine, kPlantillaPuntosLancha, PuntosLancha());
}

}  // namespace content::enemies
