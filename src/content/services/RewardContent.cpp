/*
 * Builds the reward card under the game-over panel, or under "Canvas" when the manager has no
 * panel, so it follows its parent's visibility. The card object itself carries the advert
 * component. One button is handed to that component as a reference, and the other calls its LoadAd
 * by name. The counter text is handed to the GameManager, so the manager must exist before the
 * call.
 */
#include "content/services/RewardContent.hpp"

#include "content/MenuWidgets.hpp"
#include "content/RefTo.hpp"
#include "content/art/Palette.hpp"
#include "flow/GameManager.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/ui/UI.hpp"
#include "services/BotonAnuncioRecompensado.hpp"

namespace content::services {

namespace {

namespace pal = content::palette;
using engine::Color;
using engine::Color32;

// A card on the right of the panel (640 wide, centred), clear of the controls
// under it and of the HUD above.
namespace recompensa {
const Place kFila{{1.f, 0.5f}, {150.f, -40.f}, {260.f, 230.f}};
const Color kFondo = Color32{14, 56, 108, 235};
const Place kTexto{{0.5f, 1.f}, {0.f, -38.f}, {240.f, 48.f}};
const TextLook kLetraTexto{26, pal::kBananaLight};
const Place kPedir{{0.5f, 0.5f}, {0.f, -8.f}, {220.f, 56.f}};
const Place kVer{{0.5f, 0.f}, {0.f, 44.f}, {220.f, 56.f}};
const Color kColorPedir = Color32{140, 212, 236, 255};
const Color kColorVer = pal::kBanana;
const TextLook kLetraBoton{24, pal::kInk};
}  // namespace recompensa

}  // namespace

// The parent is picked first, and "Canvas" is looked up only when the panel handle is null, so one
// of the two has to exist by then.
BotonAnuncioRecompensado& AddRewardRow(engine::Engine& e, GameManager& gm) {
    using namespace recompensa;
    engine::GameObject* panel = gm.panelGameOver.get();
    engine::GameObject& padre = panel ? *panel : *e.Find("Canvas");
    engine::Image& fila = MakeImage(e, padre, "FilaRecompensa", kFila, kFondo);
    // The card takes the presses over its background, so they don't fall through to what lies
    // beneath.
    fila.raycastTarget = true;
    engine::GameObject& f = fila.gameObject();
    gm.recompensa = RefTo(MakeText(e, f, "TextoRecompensa", kTexto, "Recompensa: 0", kLetraTexto));

    engine::Button& ver = MakeButton(e, f, "BotonVerAnuncio", kVer, kColorVer, "WATCH +50", kLetraBoton);
    // Added before the GET BONUS button, whose click needs this component as its target.
    auto& boton = f.AddComponent<BotonAnuncioRecompensado>();
    boton._showAdButton = RefTo(ver);
    boton.gameManager = gm.gameObject().ref();

    engine::Button& pedir = MakeButton(e, f, "BotonPedirAnuncio", kPedir, kColorPedir, "GET BONUS", kLetraBoton);
    // Bound by a string: if LoadAd is renamed in the component, the compiler won't point here.
    pedir.onClick.AddPersistent(boton, "LoadAd");
    return boton;
}

}  // namespace content::services
