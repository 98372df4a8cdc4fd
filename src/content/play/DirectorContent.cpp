#include "content/play/DirectorContent.hpp"

#include <initializer_list>

#include "content/play/SwimmerContent.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "spawning/ArrojarObjetos.hpp"

namespace content::play {

namespace {

struct Punto {
    float x, y;
    float giro = 0;  // degrees about z
};

// Turtles, conches and bullfighters come in at the sides, near the shore.
const std::initializer_list<Punto> kGenerales{{-9.5f, 0.6f}, {9.5f, 0.6f}, {-9.5f, -1.2f}, {9.5f, -1.2f}};
// Swimmers and boats: from the sides and from below the view.
const std::initializer_list<Punto> kNinos{{-9.5f, -2.f}, {9.5f, -2.f}, {-4.f, -5.6f}, {0.f, -5.8f}, {4.f, -5.6f}};
const std::initializer_list<Punto> kTiburones{{-9.5f, -3.f}, {9.5f, -3.f}, {-9.5f, -4.5f}, {9.5f, -4.5f}};
const std::initializer_list<Punto> kCatulus{{-3.f, -6.6f}, {3.f, -6.6f}};
// The enemy wave tumbles in slanted; its clean-up straightens it.
const std::initializer_list<Punto> kAlegria{{-9.5f, 1.f, -25}, {9.5f, 1.f, 25}, {-9.5f, -1.5f, -15}, {9.5f, -1.5f, 15}};
const std::initializer_list<Punto> kSalvalos{{-4.5f, -5.5f}, {-1.5f, -5.8f}, {1.5f, -5.8f}, {4.5f, -5.5f}};
// The helicopter flies toward smaller x first, so it comes in on the right, low
// enough that the HUD panels along the top do not hide it.
const Punto kHelicoptero{11.f, 3.4f};

engine::Ref<engine::GameObject> Lugar(engine::Engine& e, engine::Transform& padre, const char* nombre, Punto p) {
    engine::GameObject& o = e.CreateObject(nombre, &padre);
    o.transform().SetPosition({p.x, p.y, 0});
    o.transform().SetEulerAngles({0, 0, p.giro});
    return o.ref();
}

ArrojarObjetos::Lugares Lugares(engine::Engine& e, engine::Transform& padre, const char* nombre,
                                std::initializer_list<Punto> puntos) {
    ArrojarObjetos::Lugares out;
    for (const Punto& p : puntos) out.push_back(Lugar(e, padre, nombre, p));
    return out;
}

}  // namespace

void AddDirector(engine::Engine& engine) {
    engine::GameObject& o = engine.CreateObject("ArrojarObjetos");
    engine::Transform& t = o.transform();
    // Points first: the director's own on-create and on-start see them all.
    auto generales = Lugares(engine, t, "LugarLanzamiento", kGenerales);
    auto ninos = Lugares(engine, t, "LugarLanzamientoNino", kNinos);
    auto tiburones = Lugares(engine, t, "LugarLanzamientoTiburon", kTiburones);
    auto catulus = Lugares(engine, t, "LugarLanzamientoCatulu", kCatulus);
    auto alegria = Lugares(engine, t, "Alegria", kAlegria);
    auto salvalos = Lugares(engine, t, "Salvalos", kSalvalos);
    auto helicoptero = Lugar(engine, t, "LugarLanzamientoHelicoptero", kHelicoptero);

    auto& d = o.AddComponent<ArrojarObjetos>();
    // Slots 0 and 1 are the wave's turtle and conch; slot 2 is the bullfighter.
    d.objetosParaArrojar = {kPlantillaGalapago, kPlantillaCaracola, kPlantillaTorero};
    d.nino = kPlantillaNino;
    d.willy = kPlantillaWilly;
    d.lancha = kPlantillaLancha;
    d.tiburon = kPlantillaTiburon;
    d.helicoptero = kPlantillaHelicoptero;
    d.catulu = kPlantillaCatulu;
    d.lugaresLanzamiento = std::move(generales);
    d.lugaresLanzamientoNino = std::move(ninos);
    d.lugaresLanzamientoTiburon = std::move(tiburones);
    d.lugaresLanzamientoCatulu = std::move(catulus);
    d.Alegria = std::move(alegria);
    d.Salvalos = std::move(salvalos);
    d.lugarLanzamientoHelicoptero = helicoptero;
}

}  // namespace content::play
