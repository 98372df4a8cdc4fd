/*
 * Builds a screen with a notice and a BACK button that loads scene 0. Registration only hands
 * Construir to the scene list as a callback; no object is created at that point.
 */
#include "content/ComingSoonScene.hpp"

#include "content/MenuWidgets.hpp"
#include "content/RefTo.hpp"
#include "flow/LevelManager.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/render/Camera.hpp"
#include "platform/ui/UI.hpp"

namespace content {

namespace {

namespace pronto {
// Has to equal the index of the title scene, since the button passes this number and not a name.
constexpr int kEscenaTitulo = 0;
constexpr const char* kAviso = "The beach is not open yet:\nthe play scene is coming soon.";
constexpr const char* kVolver = "BACK";
const engine::Color kFondo{0.06f, 0.45f, 0.72f};
const engine::Color kTexto{1.f, 1.f, 1.f};
const engine::Color kBoton{0.2f, 0.42f, 0.62f};
}  // namespace pronto

void Construir(engine::Engine& e) {
    using namespace pronto;
    e.CreateObject("Main Camera").AddComponent<engine::Camera>().backgroundColor = kFondo;
    auto& canvas = MakeCanvas(e);
    MakeText(e, canvas, "Aviso", {{0.5f, 0.5f}, {0.f, 60.f}, {1000.f, 120.f}}, kAviso, {40, kTexto});
    auto& menu = e.CreateObject("LevelManager").AddComponent<LevelManager>();
    // Centred 110 below the middle and 70 high, it spans -145 to -75, clear of the notice, which
    // spans 0 to 120.
    auto& volver = MakeButton(e, canvas, "BotonVolver", {{0.5f, 0.5f}, {0.f, -110.f}, {240.f, 70.f}}, kBoton, kVolver,
                              {34, kTexto});
    // CargarEscena takes the index, so the button calls it through a listener.
    volver.onClick.AddListener([menu = RefTo(menu)] {
        // The listener keeps a reference it can test, so a press without a live LevelManager does
        // nothing.
        if (LevelManager* m = menu.get()) m->CargarEscena(kEscenaTitulo);
    });
}

}  // namespace

void RegisterComingSoonScene(engine::Engine& engine) { engine.scenes().Add(1, "Juego", Construir); }

}  // namespace content
