/*
 * Builds the local top ten for the play scene: a button on the game-over panel, a window for the
 * player's name and a window with the table. Control goes from the button to gestorRankingLocal,
 * which has a method for each step and references to the three panels. The rankingLocal component
 * is handed to rankingUI, which also gets the text to write in. TRY AGAIN and QUIT skip all of
 * these and call the GameManager directly.
 */
#include "content/services/RankingContent.hpp"

#include "content/RefTo.hpp"
#include "content/services/ServiceWindows.hpp"
#include "flow/GameManager.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/ui/UI.hpp"
#include "services/gestorRankingLocal.hpp"
#include "services/rankingLocal.hpp"
#include "services/rankingUI.hpp"

namespace content::services {

namespace {

// Everything a designer tunes on the local ranking's panels, in logical pixels.
namespace ranking {
// Under the game-over panel, on the left (the online board's button goes on the right).
const Place kBotonTopTen{{0.5f, 0.f}, {-140.f, -46.f}, {240.f, 56.f}};

const Place kPanelNombre{{0.5f, 0.5f}, {0.f, -30.f}, {640.f, 380.f}};
const Place kRotuloNombre{{0.5f, 1.f}, {0.f, -106.f}, {560.f, 36.f}};
const Place kCampoNombre{{0.5f, 1.f}, {0.f, -170.f}, {440.f, 60.f}};
const Place kTextoInvalido{{0.5f, 1.f}, {0.f, -238.f}, {600.f, 60.f}};
const Place kGuardar{{0.5f, 0.f}, {-130.f, 54.f}, {220.f, 64.f}};
const Place kVolver{{0.5f, 0.f}, {130.f, 54.f}, {220.f, 64.f}};
constexpr int kFuenteRotulo = 26;
constexpr int kFuenteInvalido = 24;

const Place kPanelRanking{{0.5f, 0.5f}, {0.f, -30.f}, {680.f, 520.f}};
// The centre is 262 below the panel's top and the height 340, so the table runs from 92 to 432. Of
// the panel's 520 that leaves 88 at the bottom, just clear of the buttons, which reach up to 82.
const Place kTabla{{0.5f, 1.f}, {0.f, -262.f}, {600.f, 340.f}};
constexpr int kFuenteTabla = 28;  // monospace: 32 characters a line fit the panel
const Place kReintentar{{0.5f, 0.f}, {-130.f, 50.f}, {220.f, 64.f}};
const Place kSalir{{0.5f, 0.f}, {130.f, 50.f}, {220.f, 64.f}};
}  // namespace ranking

}  // namespace

// The canvas, the GameManager and its game-over panel must exist before this call; if one is
// missing, it returns without making anything.
void AddLocalRanking(engine::Engine& e) {
    using namespace ranking;
    engine::GameObject* canvas = e.Find("Canvas");
    engine::GameObject* objetoGm = e.Find("GameManager");
    GameManager* encontrado = objetoGm ? objetoGm->GetComponent<GameManager>() : nullptr;
    if (!canvas || !encontrado || !encontrado->panelGameOver) return;
    GameManager& gm = *encontrado;
    engine::GameObject* panelGameOver = gm.panelGameOver.get();

    // Both components live on objects of their own, so they are not switched off along with the
    // panels.
    auto& tablaLocal = e.CreateObject("RankingLocal").AddComponent<rankingLocal>();
    auto& gestor = e.CreateObject("GestorRankingLocal").AddComponent<gestorRankingLocal>();
    gestor.panelGameOver = panelGameOver->ref();

    engine::Button& topTen = BotonVentana(e, *panelGameOver, "BotonRankingLocal", kBotonTopTen, ventanas::kOnline, "TOP TEN");
    // The button calls the manager instead of opening the window through AlPulsar, as the online
    // board's button does.
    topTen.onClick.AddPersistent(gestor, "MostrarPanelPonerNombre");

    engine::GameObject& nombre = Ventana(e, *canvas, "PanelPonerNombre", kPanelNombre, "TOP TEN");
    MakeText(e, nombre, "Rotulo", kRotuloNombre, "Enter your name", {kFuenteRotulo, ventanas::kTexto});
    engine::InputField& campo = Campo(e, nombre, "CampoNombre", kCampoNombre, "Your name");
    gestor.inputField = RefTo(campo);
    // The handler can only be added here, after the field exists, although the button was made
    // earlier.
    EnfocarAlPulsar(topTen, campo);
    // Starts empty, in the error colour, so nothing shows until a text is put there.
    gestor.invalidNameText = RefTo(MakeText(e, nombre, "TextoNombreInvalido", kTextoInvalido, "",
                                            {kFuenteInvalido, ventanas::kError}));
    BotonVentana(e, nombre, "BotonGuardar", kGuardar, ventanas::kAceptar, "SAVE")
        .onClick.AddPersistent(gestor, "MostrarRankingLocal");
    // BACK closes the name window and brings the game-over panel back. The next line gives the
    // back action the same effect, so the player is not left without a panel.
    AlPulsar(BotonVentana(e, nombre, "BotonVolver", kVolver, ventanas::kVolver, "BACK"), &nombre, panelGameOver);
    AlVolver(nombre, &nombre, panelGameOver);
    gestor.panelPonerNombre = nombre.ref();

    engine::GameObject& panel = Ventana(e, *canvas, "PanelRankingLocal", kPanelRanking, "TOP TEN");
    engine::Text& tabla = MakeText(e, panel, "TextoRanking", kTabla, "", {kFuenteTabla, ventanas::kTexto});
    // The table is one block of text, so its columns line up only with a fixed character width,
    // and a wrapped line would break them.
    tabla.monospace = true;
    tabla.align = engine::TextAlign::Left;
    tabla.wrap = false;
    auto& display = tabla.gameObject().AddComponent<rankingUI>();
    display.rankingText = RefTo(tabla);
    display.localRanking = RefTo(tablaLocal);
    // The component is given a reference to itself, beside the references to its text and its
    // data.
    display.rankingUI_ = RefTo(display);
    // The listener is bound by method name, so renaming IntentarDeNuevo in GameManager means
    // changing this string too.
    BotonVentana(e, panel, "BotonTryAgain", kReintentar, ventanas::kAceptar, "TRY AGAIN")
        .onClick.AddPersistent(gm, "IntentarDeNuevo");
    BotonVentana(e, panel, "BotonSalir", kSalir, ventanas::kVolver, "QUIT").onClick.AddPersistent(gm, "QuitarAplicacion");
    gestor.panelRankingLocal = panel.ref();
}

}  // namespace content::services
