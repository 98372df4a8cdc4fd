#include "content/allies/BullfighterContent.hpp"

#include <array>
#include <string>

#include "allies/Torero.hpp"
#include "allies/efectoItem.hpp"
#include "allies/item.hpp"
#include "allies/powerups.hpp"
#include "content/RefTo.hpp"
#include "content/allies/AllyArt.hpp"
#include "content/allies/AllyContent.hpp"
#include "content/allies/AllySounds.hpp"
#include "content/art/Clips.hpp"
#include "content/play/BeachContent.hpp"
#include "content/play/DirectorContent.hpp"
#include "content/play/FloatingPointsContent.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/navigation/NavMeshAgent.hpp"
#include "platform/physics/CapsuleCollider.hpp"
#include "platform/physics/CircleCollider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/SpriteRenderer.hpp"

namespace content::allies {

namespace {

using engine::GameObject;

// Everything a designer tunes for the bullfighter.
namespace torero {
// His suit: gold, silver, emerald, royal blue, crimson, violet and jet, the
// colours a traje de luces comes in.
const engine::ColorRange kColorMascaraRango{{232, 190, 70, 255},  {205, 210, 220, 255}, {40, 160, 96, 255},
                                            {56, 88, 200, 255},   {186, 32, 54, 255},   {128, 60, 164, 255},
                                            {70, 70, 84, 255}};
// He walks the sand, the shallows (two of his launch points are in the water,
// and he keeps 0.9 m below the lifeguard's centre, at its feet) and the lanes
// beyond the view he leaves by.
constexpr std::uint32_t kAreas = play::kMascaraPlaya | play::kMascaraMar | play::kMascaraPasillo;
constexpr float kRadioAgente = 0.4f;
constexpr float kAceleracion = 10.f;
// What bananas, lifebuoys, the shield and a clearing zone touch: his body.
constexpr glm::vec2 kCuerpo{0.7f, 1.5f};
constexpr glm::vec2 kCentroCuerpo{0.f, 0.55f};
constexpr glm::vec3 kSombra{0.f, -0.16f, 0.f};
constexpr glm::vec3 kBolsaEspalda{0.f, 1.2f, 0.f};  // behind his shoulders, over them
constexpr float kCuadroCamina = 0.16f;
constexpr float kCuadroCae = 0.2f;
constexpr float kAndando = 0.05f;  // above this speed the walk plays
}  // namespace torero

// The bag and its pickups.
namespace bolsa {
constexpr float kVelocidad = 1.f;           // drift, m/s
constexpr glm::vec3 kPickup{0.f, 0.7f, 0.f};  // the pickup floats over the bag
constexpr float kRadioPickup = 0.5f;
constexpr int kOrdenBolsa = 6, kOrdenPickup = 7, kOrdenNube = 8;  // over the characters: to be seen
constexpr float kCuadroNube = 0.08f;
// Every pickup starts hidden: the bag's choice shows one, and the slots its row
// hides are hidden already, so exactly one shows.
const std::array<const char*, 5> kNombres{"itemSalud", "itemTiempo", "itemEscudo", "itemRancius", "itemVida"};
}  // namespace bolsa

// One layer's controller: standing, walking while "velocidad" is above a
// crawl, and falling on "muere" from anywhere.
engine::AnimatorControllerRef Controlador(bool mascara) {
    using namespace torero;
    using T = engine::AnimatorTransition;
    const arte::Torero& a = arte::FiguraTorero();
    auto c = std::make_shared<engine::AnimatorController>();
    c->name = mascara ? "ToreroMascara" : "ToreroBase";
    c->entry = "quieto";
    c->states["quieto"] = Clip("quieto", {mascara ? a.mascaraQuieto : a.baseQuieto}, 1.f, true);
    c->states["camina"] = Clip("camina", mascara ? a.mascaraCamina : a.baseCamina, kCuadroCamina, true);
    c->states["muere"] = Clip("muere", mascara ? a.mascaraCae : a.baseCae, kCuadroCae, false);
    c->transitions = {
        {T::Trigger, "*", "muere", "muere"},
        {T::FloatGreater, "quieto", "camina", "velocidad", kAndando},
        {T::FloatLess, "camina", "quieto", "velocidad", kAndando},
    };
    return c;
}

engine::SpriteRenderer& Capa(GameObject& root, const char* nombre, glm::vec3 local, engine::SpriteRef dibujo) {
    GameObject& o = root.engine().CreateObject(nombre, &root.transform());
    o.transform().SetLocalPosition(local);
    auto& sp = o.AddComponent<engine::SpriteRenderer>();
    sp.sprite = std::move(dibujo);
    return sp;
}

void ConstruirTorero(GameObject& root) {
    using namespace torero;
    static const engine::AnimatorControllerRef kBase = Controlador(false), kMascara = Controlador(true);
    root.tag = "Torero";
    auto& agente = root.AddComponent<engine::NavMeshAgent>();
    agente.radius = kRadioAgente;
    agente.acceleration = kAceleracion;
    agente.areaMask = kAreas;
    auto& rb = root.AddComponent<engine::Rigidbody>();
    rb.SetBodyType(engine::BodyType::Kinematic);
    rb.SetGravityScale(0);
    auto& cuerpo = root.AddComponent<engine::CapsuleCollider>();
    cuerpo.size = kCuerpo;
    cuerpo.offset = kCentroCuerpo;
    cuerpo.SetTrigger(true);
    auto& voz = root.AddComponent<engine::AudioSource>();

    auto& sombra = Capa(root, "Sombra", kSombra, arte::SombraTorero());
    auto& saco = Capa(root, "bolsaItem", kBolsaEspalda, arte::BolsaEspalda());
    auto& mascara = Capa(root, "mascara", {0, 0, 0}, arte::FiguraTorero().mascaraQuieto);
    auto& animMascara = mascara.gameObject().AddComponent<engine::Animator>();
    animMascara.controller = kMascara;
    auto& base = Capa(root, "base", {0, 0, 0}, arte::FiguraTorero().baseQuieto);
    auto& animBase = base.gameObject().AddComponent<engine::Animator>();
    animBase.controller = kBase;

    auto& t = root.AddComponent<Torero>();
    t.shadow = sombra.gameObject().ref();
    t.bolsaItem = saco.gameObject().ref();
    t.mascara = mascara.gameObject().ref();
    t.base_ = base.gameObject().ref();
    t.item = kPlantillaBolsa;
    t.puntosTorero = kPlantillaPuntosTorero;
    t.mascaraAnim = RefTo(animMascara);
    t.baseAnim = RefTo(animBase);
    t.mascaraSp = RefTo(mascara);
    t.baseSp = RefTo(base);
    t.ItemSp = RefTo(saco);
    t.sombraSp = RefTo(sombra);
    t.colorMascaraRango = kColorMascaraRango;
    t.miAudio = RefTo(voz);
    t.miClip = sonidos::Ole();
}

// The puff the bag comes out of; its clip's last event removes it.
void Nube(GameObject& root) {
    using namespace bolsa;
    static const engine::AnimatorControllerRef ctl = [] {
        engine::AnimationClip clip = Clip("nube", arte::Nube(), kCuadroNube, false);
        clip.events = {{clip.length(), "DestruirObjeto"}};
        auto c = std::make_shared<engine::AnimatorController>();
        c->name = "NubeBolsa";
        c->entry = "nube";
        c->states["nube"] = std::move(clip);
        return c;
    }();
    GameObject& o = root.engine().CreateObject("nube", &root.transform());
    auto& sp = o.AddComponent<engine::SpriteRenderer>();
    sp.sprite = arte::Nube().front();
    sp.sortingOrder = kOrdenNube;
    auto& anim = o.AddComponent<engine::Animator>();
    anim.controller = ctl;
    auto& e = o.AddComponent<efectoItem>();
    e.base_ = o.ref();
    e.miAnim = RefTo(anim);
}

void ConstruirBolsa(GameObject& root) {
    using namespace bolsa;
    auto& rb = root.AddComponent<engine::Rigidbody>();
    rb.SetBodyType(engine::BodyType::Kinematic);  // drifts by code, then rests
    rb.SetGravityScale(0);
    auto& sp = root.AddComponent<engine::SpriteRenderer>();
    sp.sprite = arte::Bolsa();
    sp.sortingOrder = kOrdenBolsa;

    auto& b = root.AddComponent<item>();
    b.velocidad = kVelocidad;
    b.rb = RefTo(rb);
    for (int i = 0; i < 5; ++i) {
        GameObject& o = root.engine().CreateObject(kNombres[static_cast<std::size_t>(i)], &root.transform());
        o.tag = "Item";
        o.transform().SetLocalPosition(kPickup);
        auto& dibujo = o.AddComponent<engine::SpriteRenderer>();
        dibujo.sprite = arte::Pickup(i);
        dibujo.sortingOrder = kOrdenPickup;
        auto& col = o.AddComponent<engine::CircleCollider>();
        col.radius = kRadioPickup;
        col.SetTrigger(true);
        auto& p = o.AddComponent<powerups>();
        p.itemBase = root.ref();
        p.itemActual = static_cast<powerups::tipoItem>(i);
        o.SetActive(false);
        b.itemSeleccionado[static_cast<std::size_t>(i)] = o.ref();
    }
    Nube(root);
}

play::PuntosFlotantes PuntosTorero() {
    play::PuntosFlotantes p;
    p.texto = "+25";  // what the banana or lifebuoy added
    p.color = {255, 214, 60, 255};
    return p;
}

}  // namespace

void RegisterBullfighterTemplates(engine::Engine& engine) {
    engine.templates().Add(play::kPlantillaTorero, ConstruirTorero);
    engine.templates().Add(kPlantillaBolsa, ConstruirBolsa);
    play::RegistrarPuntosFlotantes(engine, kPlantillaPuntosTorero, PuntosTorero());
}

}  // namespace content::allies
