#include "content/services/LeaderboardContent.hpp"

#include "content/RefTo.hpp"
#include "content/services/ServiceWindows.hpp"
#include "flow/GameManager.hpp"
#include "platform/Behaviour.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/ui/UI.hpp"
#include "services/LeaderboardManager.hpp"

namespace content::services {

namespace {

// Everything a designer tunes on the online leaderboard's windows, in logical pixels.
namespace online {
constexpr const char* kPlantillaFila = "FilaLeaderboard";
const Place kBotonJuego{{0.5f, 0.f}, {140.f, -46.f}, {240.f, 56.f}};  // under the game-over panel, on the right

// Between the clock at the top and the buttons under the game-over panel.
const Place kVentana{{0.5f, 0.5f}, {0.f, 10.f}, {680.f, 540.f}};
const Place kVentanaTabla{{0.5f, 0.5f}, {0.f, 0.f}, {680.f, 660.f}};  // ten rows, then the player's place
const Place kRotuloNombre{{0.5f, 1.f}, {0.f, -120.f}, {600.f, 36.f}};
const Place kCampoNombre{{0.5f, 1.f}, {0.f, -190.f}, {440.f, 60.f}};
const Place kAviso{{0.5f, 1.f}, {0.f, -270.f}, {600.f, 70.f}};
const Place kEnviar{{0.5f, 0.f}, {-200.f, 54.f}, {180.f, 64.f}};
const Place kVerTabla{{0.5f, 0.f}, {0.f, 54.f}, {180.f, 64.f}};
const Place kCerrarNombre{{0.5f, 0.f}, {200.f, 54.f}, {180.f, 64.f}};
constexpr int kFuenteRotulo = 26, kFuenteAviso = 22;

const Place kFilas{{0.5f, 1.f}, {0.f, -84.f - 160.f}, {600.f, 320.f}};  // ten rows, from under the title
const Place kCerca{{0.5f, 1.f}, {0.f, -84.f - 320.f - 12.f - 48.f}, {600.f, 96.f}};  // the player and one on each side
const Place kEstado{{0.5f, 1.f}, {0.f, -84.f - 160.f}, {600.f, 40.f}};  // over the middle of the rows
constexpr int kFuenteEstado = 26;
const Place kRecargar{{0.5f, 0.f}, {-130.f, 50.f}, {220.f, 64.f}};
const Place kCerrarTabla{{0.5f, 0.f}, {130.f, 50.f}, {220.f, 64.f}};

constexpr float kAltoFila = 30.f, kPasoFila = 32.f, kAnchoFila = 600.f;
const engine::Color kFondoFila = engine::Color32{255, 255, 255, 36};
const engine::Color kFondoPropio = engine::Color32{250, 180, 64, 110};  // the player's own row
const engine::Color kTextoPuesto = engine::Color32{255, 244, 150, 255};
const engine::Color kTextoVerificado = engine::Color32{120, 255, 140, 255};  // the tick of a replayed score
constexpr int kFuenteFila = 22;
}  // namespace online

// Stacks the rows of the leaderboard window from the top, in the order they were made,
// as a layout group would; rows on their way out make no gap.
class ApilarFilas : public engine::Behaviour {
public:
    // Places are worked out afresh on every step, so added or removed rows need no notice to this
    // class.
    void FrameStep() override {
        int i = 0;
        for (engine::Transform* t : transform().children()) {
            engine::GameObject& fila = t->gameObject();
            // A row marked for destruction can still be among the children. Counting it would push
            // the new rows down until it is gone.
            if (fila.destroyRequested()) continue;
            if (auto* r = fila.GetComponent<engine::RectTransform>()) {
                r->anchor = {0.5f, 1.f};
                // Offsets are to the row's centre, measured from the panel's top edge: -17 for the
                // first row, -53 for the second, -341 for the tenth.
                r->anchoredPosition = {0.f, -online::kAltoFila / 2 - online::kPasoFila * static_cast<float>(i)};
            }
            // A child without a RectTransform is not moved, but it still uses up a place.
            ++i;
        }
    }
};

void RegistrarFila(engine::Engine& e) {
    using namespace online;
    // The leaderboard can be built more than once on the same engine; the template is added the
    // first time and kept after that.
    if (e.templates().Has(kPlantillaFila)) return;
    // The lambda holds the engine by reference, so the template must not outlive it.
    e.templates().Add(kPlantillaFila, [&e](engine::GameObject& fila) {
        auto& r = fila.AddComponent<engine::RectTransform>();
        r.sizeDelta = {kAnchoFila, kAltoFila};
        auto& fondo = fila.AddComponent<engine::Image>();
        fondo.color = kFondoFila;
        // The backing is only decoration and takes no part in pointer hits.
        fondo.raycastTarget = false;
        // Place, name, score: the three texts in that order; then the tick of a verified score.
        MakeText(e, fila, "Puesto", {{0.f, 0.5f}, {40.f, 0.f}, {70.f, kAltoFila}}, "", {kFuenteFila, kTextoPuesto});
        engine::Text& nombre =
            MakeText(e, fila, "Nombre", {{0.f, 0.5f}, {260.f, 0.f}, {340.f, kAltoFila}}, "", {kFuenteFila, ventanas::kTexto});
        nombre.align = engine::TextAlign::Left;
        nombre.wrap = false;
        engine::Text& score =
            MakeText(e, fila, "Score", {{1.f, 0.5f}, {-104.f, 0.f}, {160.f, kAltoFila}}, "", {kFuenteFila, ventanas::kTexto});
        // Right alignment with a fixed character width keeps the digits of different scores in
        // columns.
        score.align = engine::TextAlign::Right;
        score.monospace = true;
        MakeText(e, fila, "Verificado", {{1.f, 0.5f}, {-12.f, 0.f}, {20.f, kAltoFila}}, "", {kFuenteFila, kTextoVerificado});
    });
}

}  // namespace

void AddOnlineLeaderboard(engine::Engine& e, engine::GameObject& canvas, engine::GameObject& padre, Place sitio) {
    using namespace online;
    RegistrarFila(e);
    auto& manager = e.CreateObject("LeaderboardManager").AddComponent<LeaderboardManager>();
    manager.rowTemplate = kPlantillaFila;

    engine::GameObject& nombre = Ventana(e, canvas, "VentanaNombre", kVentana, "ONLINE");
    MakeText(e, nombre, "Rotulo", kRotuloNombre, "Your name on the online board", {kFuenteRotulo, ventanas::kTexto});
    engine::InputField& campo = Campo(e, nombre, "CampoNombre", kCampoNombre, "Display name");
    manager.nameInput = RefTo(campo);
    engine::Text& aviso = MakeText(e, nombre, "Aviso", kAviso, "1 to 25 characters. Everyone playing can see it.",
                                   {kFuenteAviso, ventanas::kTexto});
    manager.nameError = aviso.gameObject().ref();
    BotonVentana(e, nombre, "BotonEnviar", kEnviar, ventanas::kAceptar, "SUBMIT")
        .onClick.AddPersistent(manager, "SubmitNameButton");
    engine::Button& verTabla = BotonVentana(e, nombre, "BotonVerTabla", kVerTabla, ventanas::kOnline, "TOP TEN");
    engine::Button& cerrarNombre = BotonVentana(e, nombre, "BotonCerrar", kCerrarNombre, ventanas::kVolver, "CLOSE");
    AlPulsar(cerrarNombre, &nombre, nullptr);
    AlVolver(nombre, &nombre, nullptr);
    manager.nameWindow = nombre.ref();

    engine::GameObject& tabla = Ventana(e, canvas, "VentanaLeaderboard", kVentanaTabla, "ONLINE TOP TEN", /*capa=*/1);  // over the name window
    engine::GameObject& filas = MakePanel(e, tabla, "Filas", kFilas);
    filas.AddComponent<ApilarFilas>();
    manager.rowsParent = filas.ref();
    engine::Text& estado = MakeText(e, tabla, "Estado", kEstado, LeaderboardManager::kTextoSinLeer,
                                    {kFuenteEstado, ventanas::kTexto});
    manager.stateText = RefTo(estado);
    engine::GameObject& cerca = MakePanel(e, tabla, "FilasCerca", kCerca);
    cerca.AddComponent<ApilarFilas>();
    manager.aroundParent = cerca.ref();
    manager.ownRowColor = kFondoPropio;
    BotonVentana(e, tabla, "BotonRecargar", kRecargar, ventanas::kAceptar, "REFRESH")
        .onClick.AddPersistent(manager, "GetLeaderBoard");
    engine::Button& cerrarTabla = BotonVentana(e, tabla, "BotonCerrar", kCerrarTabla, ventanas::kVolver, "CLOSE");
    AlPulsar(cerrarTabla, &tabla, nullptr);
    AlPulsar(cerrarTabla, &nombre, nullptr);
    AlVolver(tabla, &tabla, nullptr);
    AlVolver(tabla, &nombre, nullptr);
    manager.leaderboardWindow = tabla.ref();

    // Straight to the board, loading it, for a player who keeps the name they have.
    AlPulsar(verTabla, nullptr, &tabla);
    verTabla.onClick.AddPersistent(manager, "GetLeaderBoard");

    engine::Button& abrir = BotonVentana(e, padre, "BotonOnline", sitio, ventanas::kOnline, "ONLINE");
    AlPulsar(abrir, nullptr, &nombre);
    EnfocarAlPulsar(abrir, campo);
}

void AddOnlineLeaderboardToPlay(engine::Engine& e) {
    engine::GameObject* canvas = e.Find("Canvas");
    engine::GameObject* objetoGm = e.Find("GameManager");
    GameManager* gm = objetoGm ? objetoGm->GetComponent<GameManager>() : nullptr;
    // Without a canvas, a run manager or its game-over panel, nothing is built and
    // enviarLeaderboard is left as it was.
    if (!canvas || !gm || !gm->panelGameOver) return;
    AddOnlineLeaderboard(e, *canvas, *gm->panelGameOver, online::kBotonJuego);
    gm->enviarLeaderboard = [](int score) {
        // The manager is looked up at each call instead of being captured, so the callback holds
        // no pointer that could go stale. If there is no manager at that moment, the score is not
        // sent.
        if (LeaderboardManager* m = LeaderboardManager::Instance()) m->SendLeaderboard(score);
    };
}

}  // namespace content::services
