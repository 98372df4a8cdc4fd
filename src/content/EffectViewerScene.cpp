/*
 * Builds a viewer scene from a table of particle bursts. Construir turns each row into an object
 * with a VisualEffect and a number above it, and lists them in an EffectManager. The same table
 * gives the caption along the bottom, so numbers, names and stepping order agree. Two turning
 * bananas are added beside the bursts.
 */
#include "content/EffectViewerScene.hpp"

#include <string>
#include <vector>

#include "content/MenuWidgets.hpp"
#include "content/art/Banana.hpp"
#include "content/play/PixelCanvas.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/render/VisualEffect.hpp"
#include "presentation/ConstantRotation.hpp"
#include "presentation/EffectManager.hpp"
#include "presentation/rueda.hpp"

namespace content {

namespace {

// One burst of the list, with the looks a designer tunes.
struct Efecto {
    const char* nombre;
    int count;
    // The table fills these by position, so a change of order here silently shifts the values of
    // each row. Negative gravity pulls the particles down, as in Chapoteo; the positive value of
    // Burbujas lets them rise.
    float speedMin, speedMax, lifeMin, lifeMax, sizeMin, sizeMax, gravity;
    engine::ColorRange colors;
};

// A new row is enough to add an effect: its object, number and caption entry come from the loops
// in Construir.
const std::vector<Efecto> kEfectos{
    {"Chapoteo", 28, 2.f, 4.5f, 0.5f, 0.9f, 0.08f, 0.18f, -7.f,
     {{236, 248, 255, 255}, {140, 212, 236, 255}, {36, 150, 196, 255}}},
    {"Chispas", 36, 4.f, 7.f, 0.15f, 0.35f, 0.04f, 0.09f, 0.f,
     {{255, 255, 255, 255}, {255, 244, 150, 255}, {120, 220, 255, 255}}},
    {"Burbujas", 18, 0.3f, 1.2f, 1.f, 1.8f, 0.08f, 0.2f, 1.5f, {{220, 245, 255, 220}, {170, 230, 245, 180}}},
    {"Confeti", 40, 2.f, 5.f, 0.8f, 1.4f, 0.06f, 0.12f, -3.f,
     {{232, 48, 48, 255}, {44, 110, 232, 255}, {250, 214, 40, 255}, {60, 190, 80, 255}, {248, 120, 190, 255}}},
    {"Platano", 22, 1.5f, 3.5f, 0.4f, 0.8f, 0.08f, 0.16f, -6.f,
     {{255, 218, 40, 255}, {255, 244, 150, 255}, {110, 72, 30, 255}}},
};

constexpr const char* kAyuda = "Left and right arrows: next effect";
const engine::Color kFondo{0.05f, 0.12f, 0.22f};

void Construir(engine::Engine& e) {
    auto& camara = e.CreateObject("Main Camera").AddComponent<engine::Camera>();
    camara.backgroundColor = kFondo;

    auto& visor = e.CreateObject("EffectManager").AddComponent<EffectManager>();
    for (std::size_t i = 0; i < kEfectos.size(); ++i) {
        // A reference into the constant table; the values are copied into the component, so tuning
        // one at run time does not alter the table.
        const Efecto& d = kEfectos[i];
        engine::GameObject& o = e.CreateObject(d.nombre);
        auto& fx = o.AddComponent<engine::VisualEffect>();
        fx.count = d.count;
        fx.speedMin = d.speedMin;
        fx.speedMax = d.speedMax;
        fx.lifeMin = d.lifeMin;
        fx.lifeMax = d.lifeMax;
        fx.sizeMin = d.sizeMin;
        fx.sizeMax = d.sizeMax;
        fx.gravity = d.gravity;
        fx.colors = d.colors;
        // The others stay quiet until the EffectManager reaches them.
        fx.playOnCreate = i == 0;  // the first one shows as the viewer opens
        // Its number above it, shown and hidden with the entry.
        engine::GameObject& numero = e.CreateObject("Numero", &o.transform());
        // Local to the burst's object, so the number follows it if it is moved.
        numero.transform().SetLocalPosition({0, 2.5f, 0});
        numero.transform().SetLocalScale(glm::vec3(2.f));
        numero.AddComponent<engine::SpriteRenderer>().sprite =
            play::pixel::Texto(std::to_string(i + 1), {255, 255, 255, 255}, {28, 24, 38, 255}, 16.f);
        // Added in table order, so the entry at index 0 is the one labelled 1.
        visor.effects.push_back(o.ref());
    }

    // A banana wheel on the left turns about z; a banana coin on the right about y.
    engine::GameObject& rueda_ = e.CreateObject("Rueda");
    // Placed at x = -6, with the coin mirrored at x = 6, which leaves the middle free for the
    // bursts.
    rueda_.transform().SetPosition({-6, -3, 0});
    rueda_.AddComponent<engine::SpriteRenderer>().sprite = Banana::Lit();
    rueda_.AddComponent<rueda>()._rotacion = {0, 0, 90};
    engine::GameObject& moneda = e.CreateObject("Moneda");
    moneda.transform().SetPosition({6, -3, 0});
    moneda.AddComponent<engine::SpriteRenderer>().sprite = Banana::Lit();
    moneda.AddComponent<ConstantRotation>().rotationSpeed = 120;

    auto& canvas = MakeCanvas(e);
    std::string lista;
    // Three spaces go before each entry but the first, giving "1 Chapoteo   2 Chispas   3
    // Burbujas" and so on.
    for (std::size_t i = 0; i < kEfectos.size(); ++i)
        lista += (i ? "   " : "") + std::to_string(i + 1) + " " + kEfectos[i].nombre;
    // Anchored to the top edge and 40 down from it; the list below is anchored to the bottom edge
    // and 40 up.
    MakeText(e, canvas, "Ayuda", {{0.5f, 1.f}, {0.f, -40.f}, {1200.f, 40.f}}, kAyuda, {30, {1, 1, 1, 1}});
    MakeText(e, canvas, "Lista", {{0.5f, 0.f}, {0.f, 40.f}, {1200.f, 40.f}}, lista, {24, {0.8f, 0.9f, 1, 1}});
}

}  // namespace

void RegisterEffectViewerScene(engine::Engine& engine) {
    engine.scenes().Add(kEffectViewerSceneIndex, kEffectViewerSceneName, Construir);
}

}  // namespace content
