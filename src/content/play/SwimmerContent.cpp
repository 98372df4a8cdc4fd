/*
 * Registers the templates from which swimmers and their floating points are made. Construir builds
 * either kind of swimmer from a Nadador record: it puts navigation, collision, sorting and sound
 * on the root, hangs three picture layers and an energy bar under it, and adds Nino with
 * references to those pieces. The child and Willy share this one path and differ in their record
 * and their voices. The sounds are fetched at registration, while the building waits in lambdas
 * until the engine hands them a root.
 */
#include "content/play/SwimmerContent.hpp"

#include <array>
#include <string>
#include <vector>

#include "allies/Nino.hpp"
#include "allies/NinoEstadisticas.hpp"
#include "allies/gestorEnergia.hpp"
#include "allies/puntosNinoNegativos.hpp"
#include "content/RefTo.hpp"
#include "content/play/BeachContent.hpp"
#include "content/play/FloatingPointsContent.hpp"
#include "content/play/SwimmerArt.hpp"
#include "content/play/SwimmerSounds.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/navigation/NavMeshAgent.hpp"
#include "platform/physics/CircleCollider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/SpriteRenderer.hpp"

namespace content::play {

namespace {

namespace art = swimmer_art;

// Everything a designer tunes for one swimmer template.
struct Nadador {
    const char* nombre;
    art::Figura figura;
    // Construir reads these by index, so each record must keep the order head, body, face; a swap
    // would hang a picture under the wrong name.
    std::array<const char*, 3> partes;  // head, body, face: the names `Nino` looks for
    engine::ColorRange colorCabezaRango, colorCuerpoRango;
    // Goes to the trigger collider, while radioAgente goes to the navigation agent. In both
    // records the collider is the larger by 0.05: 0.4 against 0.35 for the child, 0.5 against 0.45
    // for Willy.
    float radioColision;   // what lifebuoys and sharks touch
    float radioAgente;
    // Measured in units from the root's origin. At 16 art pixels to the unit, the child's 0.75
    // puts the bar 12 pixels up.
    float alturaBarra;     // the energy bar above the head
};

const Nadador kNino{
    kPlantillaNino, art::Figura::Nino, {"ninoCabeza", "ninoCuerpo", "ninoNormal"},
    // Hair: blond, chestnut, black, ginger, and a white swim cap.
    {{244, 208, 96, 255}, {140, 86, 44, 255}, {44, 36, 36, 255}, {214, 104, 40, 255}, {250, 250, 250, 255}},
    // Swimsuit and armbands: red, blue, yellow, green, pink, orange.
    {{232, 48, 48, 255}, {44, 110, 232, 255}, {250, 214, 40, 255}, {60, 190, 80, 255}, {248, 120, 190, 255},
     {255, 140, 30, 255}},
    0.4f, 0.35f, 0.75f,
};

const Nadador kWilly{
    kPlantillaWilly, art::Figura::Willy, {"willyCabeza", "willyCuerpo", "willyNormal"},
    // Caps: red, navy, white, lime.
    {{220, 40, 40, 255}, {40, 50, 120, 255}, {245, 245, 245, 255}, {150, 220, 40, 255}},
    // Tank tops: white, striped blue, purple, teal.
    {{240, 240, 240, 255}, {70, 130, 220, 255}, {150, 80, 200, 255}, {40, 170, 160, 255}},
    0.5f, 0.45f, 0.95f,
};

// Floating points: the rescue's +100 (the lifebuoy's points) and the loss's -25.
PuntosFlotantes Salvado() {
    PuntosFlotantes p;
    p.texto = "+100";
    p.color = {120, 255, 120, 255};
    return p;
}

PuntosFlotantes Perdido() {
    PuntosFlotantes p;
    p.texto = "-25";
    p.color = {255, 80, 60, 255};
    // Each sound is paired with its own flag, so set both together. Salvado leaves the two flags
    // and the sounds at their defaults.
    p.usaAudio1 = true;
    p.ninoAhogado = swimmer_sounds::Ahogado();
    p.usaAudio2 = true;
    p.gritoMono = swimmer_sounds::Gritos();
    return p;
}

constexpr int kOrdenInicial = 3;
constexpr float kAceleracion = 8.f;

// Makes one picture layer as a child of the root. The resting sprite and the controller are looked
// up with the same figure and part, so the still picture matches the animation that takes over
// from it.
engine::GameObject& Parte(engine::GameObject& root, const char* nombre, art::Figura f, art::Parte p, int orden) {
    engine::GameObject& o = root.engine().CreateObject(nombre, &root.transform());
    auto& sp = o.AddComponent<engine::SpriteRenderer>();
    sp.sprite = art::Reposo(f, p);
    sp.sortingOrder = orden;
    o.AddComponent<engine::Animator>().controller = art::Controlador(f, p);
    return o;
}

// Five segments in a dark frame; `sp1` at the left empties last.
engine::GameObject& Barra(engine::GameObject& root, float altura) {
    engine::Engine& e = root.engine();
    engine::GameObject& barra = e.CreateObject("gestorEnergia", &root.transform());
    barra.transform().SetLocalPosition({0, altura, 0});
    auto& marco = barra.AddComponent<engine::SpriteRenderer>();
    marco.sprite = art::MarcoBarra();
    marco.sortingOrder = 10;
    auto& g = barra.AddComponent<gestorEnergia>();
    // This is one half of a two-way link: the bar refers to the swimmer here, and Construir stores
    // the bar in nino.gestorEnergia.
    g.nino = root.ref();
    // Pointers to the five separate fields let the loop fill them by index: i = 0 fills sp1, i = 4
    // fills sp5.
    std::array<engine::Ref<engine::SpriteRenderer>*, 5> campos{&g.sp1, &g.sp2, &g.sp3, &g.sp4, &g.sp5};
    for (int i = 0; i < 5; ++i) {
        engine::GameObject& s = e.CreateObject("sp" + std::to_string(i + 1), &barra.transform());
        // Segments are centred on the bar, 3 art pixels apart: i from 0 to 4 gives -6, -3, 0, 3
        // and 6 pixels, which is -0.375 to 0.375 units.
        s.transform().SetLocalPosition({static_cast<float>(3 * i - 6) / art::kPixelesPorUnidad, 0, 0});
        auto& sp = s.AddComponent<engine::SpriteRenderer>();
        sp.sprite = art::SegmentoBarra();
        // One above the frame's 10, so that the segments are drawn over it; both are above the
        // picture layers' 0 to 2.
        sp.sortingOrder = 11;
        *campos[static_cast<std::size_t>(i)] = RefTo(sp);
    }
    return barra;
}

// The children are made before Nino is filled in, because it takes references to them.
void Construir(engine::GameObject& root, const Nadador& n, const std::vector<engine::AudioClipRef>& voces) {
    root.tag = "Nino";
    auto& agente = root.AddComponent<engine::NavMeshAgent>();
    agente.radius = n.radioAgente;
    agente.acceleration = kAceleracion;
    agente.areaMask = kMascaraMar;
    auto& rb = root.AddComponent<engine::Rigidbody>();
    // A kinematic body without gravity is not moved by forces, which leaves the swimmer's movement
    // to the navigation agent.
    rb.SetBodyType(engine::BodyType::Kinematic);
    rb.SetGravityScale(0);
    // A trigger: swimmers are touched, never pushed.
    auto& col = root.AddComponent<engine::CircleCollider>();
    col.radius = n.radioColision;
    col.SetTrigger(true);
    root.AddComponent<engine::SortingGroup>().sortingOrder = kOrdenInicial;
    auto& voz = root.AddComponent<engine::AudioSource>();

    // Orders 0, 1 and 2 stack the layers from back to front: the untinted picture, the swimsuit,
    // then the hair or cap. The root's SortingGroup has its own order, kOrdenInicial, for the
    // swimmer as a whole.
    engine::GameObject& normal = Parte(root, n.partes[2], n.figura, art::Parte::Normal, 0);
    engine::GameObject& cuerpo = Parte(root, n.partes[1], n.figura, art::Parte::Cuerpo, 1);
    engine::GameObject& cabeza = Parte(root, n.partes[0], n.figura, art::Parte::Cabeza, 2);
    engine::GameObject& barra = Barra(root, n.alturaBarra);

    auto& nino = root.AddComponent<Nino>();
    nino.esNino = n.figura == art::Figura::Nino;
    nino.esWilly = n.figura == art::Figura::Willy;
    nino.audioNino = voces;
    nino.miAudio = RefTo(voz);
    nino.ninoCabeza = cabeza.ref();
    nino.ninoCuerpo = cuerpo.ref();
    nino.ninoNormal = normal.ref();
    // These are template names, not objects. They must be the same constants that
    // AddSwimmerTemplates registers below.
    nino.PuntosNino = kPlantillaPuntosNino;
    nino.PuntosNinoNegativos = kPlantillaPuntosNinoNegativos;
    nino.gestorEnergia = barra.ref();
    nino.colorCabezaRango = n.colorCabezaRango;
    nino.colorCuerpoRango = n.colorCuerpoRango;
}

}  // namespace

void AddSwimmerTemplates(engine::Engine& engine) {
    NinoEstadisticas::Registrar(engine);
    // The clips are captured by value, so each swimmer built from the template gets the same
    // voices without calling the synthesiser again.
    engine.templates().Add(kPlantillaNino, [voces = swimmer_sounds::VocesNino()](engine::GameObject& root) {
        Construir(root, kNino, voces);
    });
    engine.templates().Add(kPlantillaWilly, [voces = swimmer_sounds::VocesWilly()](engine::GameObject& root) {
        Construir(root, kWilly, voces);
    });
    RegistrarPuntosFlotantes(engine, kPlantillaPuntosNino, Salvado());
    // The extra lambda adds puntosNinoNegativos to the root of the loss's points; the rescue's
    // points are registered without one.
    RegistrarPuntosFlotantes(engine, kPlantillaPuntosNinoNegativos, Perdido(),
                             [](engine::GameObject& root) { root.AddComponent<puntosNinoNegativos>(); });
}

}  // namespace content::play
