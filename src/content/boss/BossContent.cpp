/*
 * Puts the monster, its offspring and the electric shield together from engine components, and
 * registers each builder under a template name. Registration runs once per engine: it declares the
 * run's counters, makes the pictures and clips ahead of time, then adds the builders, which run
 * later on a bare root object. The monster and the offspring follow one order: root components
 * first, then child parts, and last the behaviour script, which is handed references to what came
 * before. Parts that react to touches or clip events carry a small script that points back to the
 * root. The sizes come from two constant tables shared by all creatures built here.
 */
#include "content/boss/BossContent.hpp"

#include <string>

#include "boss/accesoCatulu.hpp"
#include "boss/animBaseCatulu2.hpp"
#include "boss/catulu.hpp"
#include "boss/colisionadorBrazoCatulu.hpp"
#include "boss/efectoElectrico.hpp"
#include "boss/miniCatulu.hpp"
#include "content/RefTo.hpp"
#include "content/boss/BossArt.hpp"
#include "content/boss/BossClips.hpp"
#include "content/boss/BossSounds.hpp"
#include "content/enemies/EnemyEffectsContent.hpp"
#include "content/play/BeachContent.hpp"
#include "content/play/DirectorContent.hpp"
#include "content/play/FloatingPointsContent.hpp"
#include "flow/RunTally.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/navigation/NavMeshAgent.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/CapsuleCollider.hpp"
#include "platform/physics/CircleCollider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/SpriteRenderer.hpp"

namespace content::boss {

namespace {

namespace art = boss_art;
namespace clips = boss_clips;
using engine::GameObject;

// Everything a designer tunes on the monster. Positions are local to its root,
// in metres; the body is four across, the arms reach about three and a half.
struct Monstruo {
    // Colours it may wear: strong hues that stand out on the blue sea.
    engine::ColorRange colorMask{{150, 70, 200, 255}, {220, 60, 90, 255}, {60, 180, 120, 255},
                                 {240, 140, 40, 255}, {200, 80, 170, 255}};
    // A metre wider and 0.7 m taller than the solid capsule below, so a projectile registers
    // before it could reach the solid one.
    glm::vec2 capsulaTrigger{4.6f, 2.9f};  // what bananas and lifebuoys hit: body and curled arms
    glm::vec2 capsulaSolida{3.6f, 2.2f};
    float radioAgente = 1.f;
    float aceleracion = 6.f;
    int orden = 2;                          // among the swimmers near the line (3 to 5) it is behind
    glm::vec3 brazo{1.9f, 0.2f, 0};         // the left shoulder; the right is mirrored
    // Where a slammed arm lies on the sand: from the shoulder up and in to the middle,
    // from the water up to 1.5 m on the beach (the tip's last half metre is harmless),
    // so the top of the beach is out of its reach.
    glm::vec3 zona{1.05f, 1.8f, 0};
    // Centred on `zona`, the box spans x from 1.05 - 0.85 = 0.2 to 1.05 + 0.85 = 1.9, the
    // shoulder's own x, and y from 0.7 to 2.9. Mirrored, the two zones leave a 0.4 m gap in the
    // middle. Change the size and the centre together, or these edges move.
    glm::vec2 tamanoZona{1.7f, 2.2f};
    glm::vec3 boca{0.f, 0.9f, 0};           // offspring leave from the top of the head
    glm::vec3 barra{0.f, -1.75f, 0};        // under the body, over the water
};

// And on an offspring.
struct Cria {
    // The monster's five hues and a yellow.
    engine::ColorRange colorMask{{150, 70, 200, 255}, {220, 60, 90, 255}, {60, 180, 120, 255},
                                 {240, 140, 40, 255}, {200, 80, 170, 255}, {250, 210, 60, 255}};
    glm::vec2 capsulaSolida{1.4f, 0.9f};
    // Lowers the solid capsule: 0.9 m high and centred at -0.3, it covers y from -0.75 to 0.15,
    // just above the shadow at -0.85.
    glm::vec2 centroSolido{0.f, -0.3f};
    float radioRaiz = 0.7f;         // the shield's contact
    // Slightly more than `radioRaiz`.
    float radioCuerpo = 0.75f;      // projectiles and the first touch (a punch)
    float radioAgente = 0.6f;
    float aceleracion = 8.f;
    // With its 0.3 m radius the hook covers x from 0.65 to 1.25, so it begins inside the body's
    // circle and sticks out half a metre beyond it.
    glm::vec3 gancho{0.95f, -0.1f, 0};
    float radioGancho = 0.3f;       // touched, it starts the tail attack
    // The tail box covers x from 0.7 to 2.3, well past the hook, so a player who set off the
    // attack at the hook's edge is still within its length.
    glm::vec3 cola{1.5f, -0.35f, 0};
    glm::vec2 tamanoCola{1.6f, 0.6f};
    // With its radius of 0.5 the fist covers x from 0.6 to 1.6.
    glm::vec3 puno{1.1f, 0.f, 0};
    float radioPuno = 0.5f;
    glm::vec3 sombra{0.f, -0.85f, 0};
};

// Read by every build and never written, so a changed default above applies to each creature made
// from then on.
const Monstruo kMonstruo;
const Cria kCria;

// The parent is given at creation, so the position set afterwards counts from the parent and the
// child moves along with it.
GameObject& Hijo(GameObject& padre, const char* nombre, glm::vec3 local) {
    GameObject& o = padre.engine().CreateObject(nombre, &padre.transform());
    o.transform().SetLocalPosition(local);
    return o;
}

// A sprite with its animator on `o`.
engine::Animator& Animado(GameObject& o, const engine::AnimatorControllerRef& c, int orden, bool flip = false) {
    // The renderer starts on the entry state's first frame, so there is a picture before the
    // animator has advanced. The controller must therefore have its entry state, or `at` throws,
    // and that state needs at least one frame, since `front` on an empty list is undefined.
    auto& sp = o.AddComponent<engine::SpriteRenderer>();
    sp.sprite = c->states.at(c->entry).frames.front();
    sp.sortingOrder = orden;
    sp.flipX = flip;
    auto& a = o.AddComponent<engine::Animator>();
    a.controller = c;
    return a;
}

// For parts with a still picture and no animator of their own here.
engine::SpriteRenderer& Dibujo(GameObject& o, engine::SpriteRef s, int orden, bool flip = false) {
    auto& sp = o.AddComponent<engine::SpriteRenderer>();
    sp.sprite = std::move(s);
    sp.sortingOrder = orden;
    sp.flipX = flip;
    return sp;
}

// Draw orders inside the monster: arms behind the body, the bar in front.
enum OrdenCatulu { kMascaraBrazo = 0, kBaseBrazo = 1, kMascaraCuerpo = 2, kBaseCuerpo = 3, kMarco = 4, kBarra = 5 };

// Builds the monster on `root`. The root moves, collides and plays sound; the body, arms, hit
// zones, mouth and energy bar are children at local offsets.
void Catulu(GameObject& root, bool teclas) {
    const Monstruo& m = kMonstruo;
    root.tag = "catulu";
    auto& agente = root.AddComponent<engine::NavMeshAgent>();
    agente.radius = m.radioAgente;
    agente.acceleration = m.aceleracion;
    // Keeps its paths to the areas in this mask. The offspring set no mask and so keep the agent's
    // default.
    agente.areaMask = play::kMascaraMar;
    auto& rb = root.AddComponent<engine::Rigidbody>();
    // A kinematic body is not shoved by what it bumps into, so players and projectiles cannot push
    // the monster out of place.
    rb.SetBodyType(engine::BodyType::Kinematic);
    rb.SetGravityScale(0);
    auto& trigger = root.AddComponent<engine::CapsuleCollider>();
    trigger.size = m.capsulaTrigger;
    trigger.direction = engine::CapsuleDirection::Horizontal;
    // Two capsules share the root: this one only reports overlaps, the next one blocks. The script
    // gets a reference to the solid one alone.
    trigger.SetTrigger(true);
    auto& solida = root.AddComponent<engine::CapsuleCollider>();
    solida.size = m.capsulaSolida;
    solida.direction = engine::CapsuleDirection::Horizontal;
    // Sorts the monster as one item, so the 0 to 5 used by its parts are compared with each other
    // and not with the swimmers' orders.
    root.AddComponent<engine::SortingGroup>().sortingOrder = m.orden;
    auto& audio = root.AddComponent<engine::AudioSource>();

    const auto cuerpo = clips::Cuerpo();
    const auto brazo = clips::Brazo();
    GameObject& goCuerpo = Hijo(root, "Cuerpo", {0, 0, 0});
    auto& animBase = Animado(goCuerpo, cuerpo.first, kBaseCuerpo);
    // Sits beside the base animator, whose clips carry the events, and knows the root. The mask
    // below gets no such script because its clips fire nothing.
    goCuerpo.AddComponent<accesoCatulu>().objectoBase = root.ref();
    // A child of the body, not of the root, so it follows any movement of the body.
    GameObject& goMascara = Hijo(goCuerpo, "Mascara", {0, 0, 0});
    auto& animMask = Animado(goMascara, cuerpo.second, kMascaraCuerpo);

    // What building one arm yields. The raw pointers serve only within this builder; the script at
    // the end receives references instead.
    struct Lado {
        GameObject* brazo;
        engine::Animator *base, *mascara;
        engine::SpriteRenderer* spMascara;
        GameObject* zona;
    };
    // Builds one arm and its hit zone; `signo` is -1 for the left and 1 for the right. It
    // multiplies each x, so the shoulders land at -1.9 and 1.9 and the zones at -1.05 and 1.05.
    // The pictures are used as drawn on the left and flipped on the right.
    auto hacerLado = [&](const char* nombre, const char* zona, float signo) {
        Lado l{};
        const bool flip = signo > 0;
        l.brazo = &Hijo(root, nombre, {signo * m.brazo.x, m.brazo.y, 0});
        l.base = &Animado(*l.brazo, brazo.first, kBaseBrazo, flip);
        l.brazo->AddComponent<accesoCatulu>().objectoBase = root.ref();
        GameObject& mascara = Hijo(*l.brazo, "Mascara", {0, 0, 0});
        l.mascara = &Animado(mascara, brazo.second, kMascaraBrazo, flip);
        // `Animado` hands back only the animator, so the renderer it added is fetched here for the
        // script to colour.
        l.spMascara = mascara.GetComponent<engine::SpriteRenderer>();
        // Hangs from the root and not from the arm, because `zona` is measured from the root.
        l.zona = &Hijo(root, zona, {signo * m.zona.x, m.zona.y, 0});
        auto& caja = l.zona->AddComponent<engine::BoxCollider>();
        caja.size = m.tamanoZona;
        caja.SetTrigger(true);
        l.zona->AddComponent<colisionadorBrazoCatulu>().objetoRaiz = root.ref();
        // Off until a throw turns it on, otherwise a resting arm would hit whoever stands on the
        // sand. The collider and script are set up beforehand.
        l.zona->SetActive(false);
        return l;
    };
    const Lado izq = hacerLado("BrazoIzquierdo", "ColisionadorBrazoIzquierdo", -1.f);
    const Lado dch = hacerLado("BrazoDerecho", "ColisionadorBrazoDerecho", 1.f);

    GameObject& boca = Hijo(root, "LanzadorHijo", m.boca);
    GameObject& barra = Hijo(root, "BarraEnergia", m.barra);
    // Begins in the bar's entry state, "vida10", with the frame as its child one draw order
    // behind.
    auto& animBarra = Animado(barra, clips::Barra(), kBarra);
    GameObject& marco = Hijo(barra, "Marco", {0, 0, 0});
    auto& spMarco = Dibujo(marco, art::MarcoBarra(), kMarco);

    // Added once all parts exist, since every reference below needs its target. A part added to
    // the monster later must be created above this point.
    auto& c = root.AddComponent<catulu>();
    c.cap_notTr = RefTo(solida);
    c.go_brazoIzquierdo = izq.brazo->ref();
    c.go_brazoDerecho = dch.brazo->ref();
    c.lanzadorHijo = boca.ref();
    // This and the next two are template names, not objects: they are looked up when something is
    // spawned, so they must match names that have been registered.
    c.miniCatulu = kPlantillaMiniCatulu;
    c.explosionCatulu = enemies::kPlantillaEfectoParticulas;  // the creatures' own death burst
    c.puntosCatulu = kPlantillaPuntosCatulu;
    c.goColisionadorBrazoIzquierdo = izq.zona->ref();
    c.goColisionadorBrazoDerecho = dch.zona->ref();
    c.animBase = RefTo(animBase);
    c.animMask = RefTo(animMask);
    c.animBase_brazoIzquierdo = RefTo(*izq.base);
    c.animMask_brazoIzquierdo = RefTo(*izq.mascara);
    c.animBase_brazoDerecho = RefTo(*dch.base);
    c.animMask_brazoDerecho = RefTo(*dch.mascara);
    // The three mask renderers go in beside `colorMask`; the base renderers are not handed over.
    c.spMask = RefTo(*goMascara.GetComponent<engine::SpriteRenderer>());
    c.spMask_brazoIzquierdo = RefTo(*izq.spMascara);
    c.spMask_brazoDerecho = RefTo(*dch.spMascara);
    c.miAudio = RefTo(audio);
    c.miAudioClip_lanzaBrazo = boss_sounds::LanzaBrazo();
    c.miAudioClip_lanzaHijo = boss_sounds::LanzaHijo();
    c.miAudioClip_Damage = boss_sounds::DamageCatulu();
    c.colorMask = m.colorMask;
    c.mascaraBarraEnergia = RefTo(spMarco);
    c.barraVerde = RefTo(animBarra);
    c.teclasDePrueba = teclas;
}

// Draw orders inside an offspring.
enum OrdenCria { kSombra = -2, kCola = -1, kMascaraCria = 0, kBaseCria = 1, kGancho = 2, kPuno = 3 };

// Adds the script that links a part to its offspring. It is returned so that the caller can set
// the flag saying which part it is; without a flag set, the part has no role of its own.
animBaseCatulu2& Reaccion(GameObject& o, GameObject& root) {
    auto& r = o.AddComponent<animBaseCatulu2>();
    r.miniCatulu = root.ref();
    return r;
}

// Builds an offspring on `root`. Unlike the monster it has a default rigidbody, since it flies and
// falls before it walks, and many small triggers around it, each telling the script through its
// flag what was touched.
void MiniCatulu(GameObject& root, bool teclas) {
    const Cria& k = kCria;
    root.tag = "miniCatulu";
    auto& agente = root.AddComponent<engine::NavMeshAgent>();
    agente.radius = k.radioAgente;
    agente.acceleration = k.aceleracion;
    agente.SetSpeed(0);  // it stands once landed until its clip sets it walking
    auto& rb = root.AddComponent<engine::Rigidbody>();
    // Keeps collisions from tipping the figure over.
    rb.SetFreezeRotation(true);
    auto& solida = root.AddComponent<engine::CapsuleCollider>();
    solida.size = k.capsulaSolida;
    solida.offset = k.centroSolido;
    solida.direction = engine::CapsuleDirection::Horizontal;
    auto& trigger = root.AddComponent<engine::CircleCollider>();
    trigger.radius = k.radioRaiz;
    trigger.SetTrigger(true);
    // No order is set here; the script receives the group.
    auto& grupo = root.AddComponent<engine::SortingGroup>();
    auto& audio = root.AddComponent<engine::AudioSource>();
    // Separate from the body's animator: this one has no picture and plays the root's own "punch",
    // which switches the solid capsule off. It is added by hand because `Animado` would also add a
    // renderer.
    auto& anim = root.AddComponent<engine::Animator>();
    anim.controller = clips::CriaRaiz();

    const auto cria = clips::Cria();
    GameObject& cuerpo = Hijo(root, "Cuerpo", {0, 0, 0});
    auto& animBase = Animado(cuerpo, cria.first, kBaseCria);
    auto& zonaCuerpo = cuerpo.AddComponent<engine::CircleCollider>();
    zonaCuerpo.radius = k.radioCuerpo;
    zonaCuerpo.SetTrigger(true);
    auto& reaccionCuerpo = Reaccion(cuerpo, root);
    // The body carries two roles at once: it takes projectiles, and it starts the punch when the
    // player touches it.
    reaccionCuerpo.colisionadorPlatano = true;
    reaccionCuerpo.punchJugador = true;
    GameObject& mascara = Hijo(cuerpo, "Mascara", {0, 0, 0});
    auto& animMask = Animado(mascara, cria.second, kMascaraCria);

    GameObject& sombra = Hijo(root, "Sombra", k.sombra);
    Dibujo(sombra, art::SombraCria(), kSombra);
    // Hidden at the start; the script holds the reference to show it.
    sombra.SetActive(false);

    // A still part on the root. It is returned so that colliders and a reaction can be added to
    // it.
    auto parte = [&](const char* nombre, glm::vec3 local, engine::SpriteRef s, int orden, bool flip) -> GameObject& {
        GameObject& o = Hijo(root, nombre, local);
        Dibujo(o, std::move(s), orden, flip);
        return o;
    };
    auto circulo = [](GameObject& o, float r) {
        auto& c = o.AddComponent<engine::CircleCollider>();
        c.radius = r;
        c.SetTrigger(true);
    };
    // One picture serves both sides, drawn for the left and flipped for the right. Frame 0 is only
    // the starting one of the two.
    GameObject& colaIzq = parte("colaIzquierda", {-k.cola.x, k.cola.y, 0}, art::ColaCria(0), kCola, false);
    GameObject& colaDch = parte("colaDerecha", {k.cola.x, k.cola.y, 0}, art::ColaCria(0), kCola, true);
    for (GameObject* cola : {&colaIzq, &colaDch}) {
        auto& caja = cola->AddComponent<engine::BoxCollider>();
        caja.size = k.tamanoCola;
        caja.SetTrigger(true);
        // Tails and fists start switched off and take part only while an attack turns them on.
        cola->SetActive(false);
    }
    // The side is told by the flag alone, not by the position, so flag and object must be paired
    // correctly here.
    Reaccion(colaIzq, root).dano_izq = true;
    Reaccion(colaDch, root).dano_dch = true;
    GameObject& punoIzq = parte("lanzaPunch_izq", {-k.puno.x, k.puno.y, 0}, art::PunoCria(), kPuno, false);
    GameObject& punoDch = parte("lanzaPunch_dch", {k.puno.x, k.puno.y, 0}, art::PunoCria(), kPuno, true);
    for (GameObject* p : {&punoIzq, &punoDch}) {
        circulo(*p, k.radioPuno);
        p->SetActive(false);
    }
    Reaccion(punoIzq, root).damage2_izq = true;
    Reaccion(punoDch, root).damage2_dch = true;
    GameObject& ganchoIzq = parte("gancho_izq", {-k.gancho.x, k.gancho.y, 0}, art::GanchoCria(), kGancho, false);
    GameObject& ganchoDch = parte("gancho_dch", {k.gancho.x, k.gancho.y, 0}, art::GanchoCria(), kGancho, true);
    // The hooks stay on, unlike tails and fists, since a touch on them is what starts an attack.
    // Both use the same flag, so the reaction does not say which side was touched.
    for (GameObject* g : {&ganchoIzq, &ganchoDch}) {
        circulo(*g, k.radioGancho);
        Reaccion(*g, root).lanza = true;
    }

    // As with the monster, the script comes last, when all that it refers to has been made.
    auto& m = root.AddComponent<miniCatulu>();
    m.noTrigger_cap = RefTo(solida);
    m.anim = RefTo(anim);
    m.miSG = RefTo(grupo);
    m.go_shadow = sombra.ref();
    m.colaIzquierda = colaIzq.ref();
    m.colaDerecha = colaDch.ref();
    m.lanzaPunch_izq = punoIzq.ref();
    m.lanzaPunch_dch = punoDch.ref();
    m.gancho_izq = ganchoIzq.ref();
    m.gancho_dch = ganchoDch.ref();
    // Template names again, resolved on spawning.
    m.efectoElectrico = kPlantillaEfectoElectrico;
    m.explosionCatulu = enemies::kPlantillaEfectoParticulas;
    m.puntosCatulu = kPlantillaPuntosMiniCatulu;
    m.animBase = RefTo(animBase);
    m.animMask = RefTo(animMask);
    m.spMask = RefTo(*mascara.GetComponent<engine::SpriteRenderer>());
    m.spBase = RefTo(*cuerpo.GetComponent<engine::SpriteRenderer>());
    m.spColaIzquierda = RefTo(*colaIzq.GetComponent<engine::SpriteRenderer>());
    m.spColaDerecha = RefTo(*colaDch.GetComponent<engine::SpriteRenderer>());
    m.miAudio = RefTo(audio);
    m.miAudioClip_Damage = boss_sounds::DamageCria();
    m.miAudioClip_Lanza = boss_sounds::LanzaCria();
    m.miAudioClip_SeProtege = boss_sounds::SeProtege();
    m.colorMask = k.colorMask;
    m.teclasDePrueba = teclas;
}

// A little wider than the offspring's own circles of 0.7 and 0.75, so the shield is met before the
// body inside it.
constexpr float kRadioElectrico = 0.8f;
constexpr int kOrdenElectrico = 8;

// Builds the shield as a lone object: a trigger circle, one crackling sprite and its script.
void EfectoElectrico(GameObject& root) {
    auto& cc = root.AddComponent<engine::CircleCollider>();
    cc.radius = kRadioElectrico;
    cc.SetTrigger(true);
    auto& sp = root.AddComponent<engine::SpriteRenderer>();
    sp.sprite = art::Electrico(0);
    sp.sortingOrder = kOrdenElectrico;
    root.AddComponent<engine::Animator>().controller = clips::Electrico();
    auto& e = root.AddComponent<efectoElectrico>();
    e.miCC = RefTo(cc);
    e.vidaTrasDano = kVidaElectricoTrasDano;
}

// The two sets of points differ just in text and scale; the colour is common to both.
play::PuntosFlotantes Puntos(const char* texto, float escala) {
    play::PuntosFlotantes p;
    p.texto = texto;
    p.color = {255, 220, 70, 255};
    p.escala = escala;
    return p;
}

}  // namespace

void RegisterBossTemplates(engine::Engine& engine, bool teclasDePrueba) {
    // The tally may be absent. Then nothing is counted, but the templates below are registered all
    // the same.
    if (RunTally* tally = RunTally::De(engine)) {
        tally->Declare("kills", "boss");
        tally->Declare("kills", "offspring");
        tally->Declare("boss_fights");
    }
    // The pictures and clips are made now, not on the frame the first monster comes.
    clips::Cuerpo();
    // The results of these calls are dropped on purpose; they are made for the work done inside.
    clips::Brazo();
    clips::Barra();
    clips::Cria();
    clips::CriaRaiz();
    clips::Electrico();
    art::MarcoBarra();
    for (int i = 0; i < 2; ++i) art::ColaCria(i);
    art::GanchoCria();
    art::PunoCria();
    art::SombraCria();
    // Must be part of this registration because both creatures name the "EfectoParticulas"
    // template as their death burst.
    enemies::RegisterEnemyEffectTemplates(engine);
    auto& t = engine.templates();
    // The flag is captured by value, since the builder runs long after this function has returned.
    t.Add(play::kPlantillaCatulu, [teclasDePrueba](GameObject& root) { Catulu(root, teclasDePrueba); });
    t.Add(kPlantillaMiniCatulu, [teclasDePrueba](GameObject& root) { MiniCatulu(root, teclasDePrueba); });
    // Needs no wrapper: the shield has no try-out keys, so the function already has the builder's
    // signature.
    t.Add(kPlantillaEfectoElectrico, EfectoElectrico);
    play::RegistrarPuntosFlotantes(engine, kPlantillaPuntosCatulu, Puntos("+5000", 1.8f));
    play::RegistrarPuntosFlotantes(engine, kPlantillaPuntosMiniCatulu, Puntos("+2000", 1.3f));
}

}  // namespace content::boss
