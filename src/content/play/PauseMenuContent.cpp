/*
 * Builds the pause overlay, hidden, and ties it to the run's GameManager. A veil object carries
 * the engine's Menu, for the back action, and MenuPausa, whose methods the buttons call by name.
 * The options menu and the pause button's text are then handed to MenuPausa, and MenuPausa to the
 * GameManager. The pause button must already exist when this runs, or its order and icon are left
 * unset.
 */
#include "content/play/PauseMenuContent.hpp"

#include <initializer_list>
#include <utility>

#include "content/MenuWidgets.hpp"
#include "content/OptionsContent.hpp"
#include "content/RefTo.hpp"
#include "flow/GameManager.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/ui/UI.hpp"
#include "presentation/MenuOpciones.hpp"
#include "presentation/MenuPausa.hpp"

namespace content::play {

namespace {

using engine::Color;
using engine::Color32;

// The overlay dims the whole run; the pause button stays in front of it, so the
// press that paused can also resume.
constexpr int kOrdenVelo = 150, kOrdenBotonPausa = 160;
constexpr int kMenuVelo = 20;
const Color kVelo{0.f, 0.f, 0.f, 0.55f};
const Place kTitulo{{0.5f, 0.5f}, {0.f, 210.f}, {600.f, 90.f}};
const Color kColorTitulo = Color32{255, 244, 150, 255};
constexpr int kFuenteTitulo = 72, kFuenteBoton = 30;
// Button centres fall at y 90, 4, -82 and -168, leaving 18 between buttons 68 high. The last one
// ends at -202 and the title tops out at 255, both within the group's 260 either way; a fifth
// button would end at -288, outside it.
constexpr float kPrimerBoton = 90.f, kPasoBoton = 86.f;
const glm::vec2 kTamanoBoton{340.f, 68.f};
const glm::vec2 kTamanoGrupo{600.f, 520.f};  // round the title and the four buttons
const Color kColorSeguir = Color32{255, 218, 40, 255};
const Color kColorBoton = Color32{236, 236, 244, 255};
const Color kTextoBoton = Color32{28, 24, 38, 255};

}  // namespace

void AddMenuPausa(engine::Engine& e, engine::GameObject& canvas, GameManager& gm) {
    engine::Image& velo = MakeImage(e, canvas, "MenuPausa", {{0.5f, 0.5f}, {0.f, 0.f}, {4000.f, 4000.f}}, kVelo);
    velo.raycastTarget = true;  // the run under it takes no press
    engine::GameObject& panel = velo.gameObject();
    panel.GetComponent<engine::RectTransform>()->sortingOrder = kOrdenVelo;
    auto& menu = panel.AddComponent<engine::Menu>();
    menu.order = kMenuVelo;
    auto& pausa = panel.AddComponent<MenuPausa>();
    pausa.panel = panel.ref();
    engine::Ref<MenuPausa> ref = RefTo(pausa);
    // Holds a Ref, not a pointer, so a back press after the component is gone does nothing.
    menu.onBack = [ref] {
        if (MenuPausa* p = ref.get()) p->Reanudar();
    };

    // The title and the buttons, kept on the screen together at any UI size (the veil fills it anyway).
    engine::GameObject& grupo = MakePanel(e, panel, "Contenido", {{0.5f, 0.5f}, {0.f, 0.f}, kTamanoGrupo});
    KeepOnScreen(grupo);
    MakeText(e, grupo, "Titulo", kTitulo, "PAUSED", {kFuenteTitulo, kColorTitulo});
    const std::pair<const char*, const char*> botones[] = {
        {"RESUME", "Reanudar"}, {"RESTART", "Reiniciar"}, {"OPTIONS", "Opciones"}, {"QUIT TO TITLE", "AlTitulo"}};
    float y = kPrimerBoton;
    for (auto [rotulo, metodo] : botones) {
        auto& b = MakeButton(e, grupo, std::string("Boton") + metodo, {{0.5f, 0.5f}, {0.f, y}, kTamanoBoton},
                             y == kPrimerBoton ? kColorSeguir : kColorBoton, rotulo, {kFuenteBoton, kTextoBoton});
        // The method is looked up from text, so renaming one in MenuPausa means changing the table
        // above too.
        b.onClick.AddPersistent(pausa, metodo);
        y -= kPasoBoton;
    }
    panel.SetActive(false);

    // Parented to the canvas, not the panel, so hiding the panel does not hide the options with
    // it.
    pausa.opciones = RefTo(AddMenuOpciones(e, canvas));
    if (engine::GameObject* boton = e.Find("BotonPausa")) {
        boton->GetComponent<engine::RectTransform>()->sortingOrder = kOrdenBotonPausa;
        // Looks at direct children only; if several carry a Text, the last wins.
        for (engine::Transform* hijo : boton->transform().children())
            if (auto* t = hijo->gameObject().GetComponent<engine::Text>()) pausa.iconoPausa = RefTo(*t);
    }
    gm.menuPausa = RefTo(pausa);
}

}  // namespace content::play
