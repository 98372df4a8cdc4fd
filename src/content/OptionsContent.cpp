/*
 * Builds the options panel and the how-to-play card under a screen's canvas, and writes the card's
 * text. AddMenuOpciones creates the MenuOpciones first, then the widgets, wiring each button to
 * one of its methods and handing it references to the texts it has to rewrite. Values, key names
 * and the card's text therefore start empty here and are left to MenuOpciones to fill. Both the
 * panel and the card end up inactive, waiting to be opened. TextoComoJugar reads the current key
 * bindings at each call, so its text follows what the player has set.
 */
#include "content/OptionsContent.hpp"

#include <array>
#include <string>

#include <fmt/format.h>

#include "content/MenuWidgets.hpp"
#include "content/RefTo.hpp"
#include "flow/Ajustes.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/ui/UI.hpp"
#include "presentation/MenuOpciones.hpp"

namespace content {

namespace {

using engine::Color;
using engine::Color32;
using engine::GameObject;

// Everything a designer tunes on the options screen and the card. Places are in
// pixels of the panel (anchor 0..1 of it, offset from there, size).
namespace opciones {
// The card ranks above the panel in both orders, so the one drawn on top is also the one that
// answers the keys.
constexpr int kOrdenPanel = 200, kOrdenTarjeta = 250;   // over the HUD, the game over and the pause
constexpr int kMenuPanel = 30, kMenuTarjeta = 40;       // which menu takes the keys when both show
const Place kPanel{{0.5f, 0.5f}, {0.f, 0.f}, {1160.f, 660.f}};
const Color kFondo = Color32{16, 34, 64, 244};
const Color kTexto{1, 1, 1, 1};
const Color kTenue = Color32{190, 210, 235, 255};
const Color kBoton = Color32{236, 236, 244, 255};
const Color kBotonVolver = Color32{255, 218, 40, 255};
const Color kTextoBoton = Color32{28, 24, 38, 255};
constexpr int kFuenteTitulo = 44, kFuente = 24, kFuenteTecla = 20, kFuenteMensaje = 22;

// Offsets place an element's centre: a label 220 wide at kColumnaAjustes + 110 has its left edge
// at the column, 40.
constexpr float kColumnaAjustes = 40.f, kColumnaTeclas = 600.f;  // from the panel's left
// Row i sits at -120 - 52 * i, so the ninth and last row (i = 8) is at -536. A tenth would fall at
// -588, over the bottom buttons, whose centres lie 48 above the lower edge of a 660 high panel, at
// -612.
constexpr float kPrimeraFila = -120.f, kPasoFila = 52.f;           // from the panel's top
constexpr float kPasoTecla = 48.f;

const Place kSitioComoJugar{{0.5f, 0.f}, {-300.f, 48.f}, {240.f, 56.f}};
const Place kSitioPorDefecto{{0.5f, 0.f}, {0.f, 48.f}, {240.f, 56.f}};
const Place kSitioVolver{{0.5f, 0.f}, {300.f, 48.f}, {240.f, 56.f}};
// Under the keys table: the notes on the fixed keys, or a message about a key in their place.
const Place kSitioNotas{{0.f, 1.f}, {kColumnaTeclas + 260.f, -146.f - kPasoTecla * 8.f - 24.f}, {520.f, 80.f}};

const Place kTarjeta{{0.5f, 0.5f}, {0.f, 0.f}, {1000.f, 600.f}};
const Color kFondoTarjeta = Color32{250, 244, 226, 250};
const Color kTintaTarjeta = Color32{28, 24, 38, 255};
const Place kTextoTarjeta{{0.5f, 1.f}, {0.f, -290.f}, {920.f, 440.f}};
const Place kSitioEntendido{{0.5f, 0.f}, {0.f, 50.f}, {240.f, 60.f}};

// The controls table: the actions as the player reads them, two keys each.
struct Fila {
    const char* accion;
    const char* nombre;
};
// The first string is the action's id, used to look up its keys and to name its buttons; the
// second is only shown. The table's order is the order of the rows. kSitioNotas counts on eight
// rows, so a change in length has to be carried over there.
constexpr std::array<Fila, 8> kAcciones{{{"left", "Walk left"},
                                         {"right", "Walk right"},
                                         {"up", "Walk up"},
                                         {"down", "Walk down"},
                                         {"banana", "Banana"},
                                         {"lifebuoy", "Lifebuoy"},
                                         {"jump", "Jump"},
                                         {"pause", "Pause (Escape)"}}};  // Escape always; two more may be set
constexpr const char* kFijas =
    "Always: Escape pauses and goes back, H calls the helicopter, F11 full screen, F12 screenshot. "
    "Gamepad: stick or d-pad walks, A jump, X banana, B lifebuoy, Start pause.";
}  // namespace opciones

// MakeText leaves the alignment alone, so it is set here, to the left unless the caller asks
// otherwise.
engine::Text& Etiqueta(engine::Engine& e, GameObject& padre, const char* nombre, Place p, std::string texto,
                       TextLook look, engine::TextAlign align = engine::TextAlign::Left) {
    engine::Text& t = MakeText(e, padre, nombre, p, std::move(texto), look);
    t.align = align;
    return t;
}

engine::Button& Boton(engine::Engine& e, GameObject& padre, std::string nombre, Place p, std::string rotulo,
                      Color color = opciones::kBoton, int fuente = opciones::kFuente) {
    return MakeButton(e, padre, std::move(nombre), p, color, std::move(rotulo), {fuente, opciones::kTextoBoton});
}

// Finds the label that MakeButton hangs under a button, so that its text can be changed later.
// Only direct children are searched and the first Text wins; a button without one gives an empty
// reference.
engine::Ref<engine::Text> TextoDe(engine::Button& b) {
    for (engine::Transform* hijo : b.gameObject().transform().children())
        if (auto* t = hijo->gameObject().GetComponent<engine::Text>()) return RefTo(*t);
    return {};
}

// Runs f on the menu at each press. The listener keeps its own copy of f and a Ref to the menu, so
// f must not capture locals by reference: the press comes long after the building function has
// returned.
template <class F>
void AlPulsar(engine::Button& b, MenuOpciones& m, F f) {
    engine::Ref<MenuOpciones> ref = RefTo(m);
    b.onClick.AddListener([ref, f] {
        if (MenuOpciones* o = ref.get()) f(*o);
    });
}

// One row of the left column: its label and, to its right, what changes it.
float AlturaFila(int i) { return opciones::kPrimeraFila - opciones::kPasoFila * static_cast<float>(i); }

// Builds a row with a minus button, a value and a plus button, and returns the value's text, empty
// for now. Both buttons call the same method and differ only in the sign they pass, -1 or +1.
// Their object names come from the label, as in "MusicMenos" and "MusicMas".
engine::Ref<engine::Text> Volumen(engine::Engine& e, GameObject& panel, MenuOpciones& m, int fila, const char* nombre,
                                  void (MenuOpciones::*cambiar)(int)) {
    using namespace opciones;
    const float y = AlturaFila(fila);
    Etiqueta(e, panel, "Etiqueta", {{0.f, 1.f}, {kColumnaAjustes + 110.f, y}, {220.f, 40.f}}, nombre, {kFuente, kTexto});
    auto& menos = Boton(e, panel, std::string(nombre) + "Menos", {{0.f, 1.f}, {kColumnaAjustes + 270.f, y}, {56.f, 48.f}}, "-");
    auto& valor = Etiqueta(e, panel, "Valor", {{0.f, 1.f}, {kColumnaAjustes + 350.f, y}, {90.f, 40.f}}, "",
                           {kFuente, kTexto}, engine::TextAlign::Center);
    auto& mas = Boton(e, panel, std::string(nombre) + "Mas", {{0.f, 1.f}, {kColumnaAjustes + 430.f, y}, {56.f, 48.f}}, "+");
    AlPulsar(menos, m, [cambiar](MenuOpciones& o) { (o.*cambiar)(-1); });
    AlPulsar(mas, m, [cambiar](MenuOpciones& o) { (o.*cambiar)(+1); });
    return RefTo(valor);
}

// Builds a row whose button shows the current setting as its own label, and returns that label for
// the menu to fill. Nothing here fixes how many states a setting has, so the UI size row uses it
// as well as the on and off ones.
engine::Ref<engine::Text> Interruptor(engine::Engine& e, GameObject& panel, MenuOpciones& m, int fila,
                                      const char* nombre, void (MenuOpciones::*alternar)()) {
    using namespace opciones;
    const float y = AlturaFila(fila);
    Etiqueta(e, panel, "Etiqueta", {{0.f, 1.f}, {kColumnaAjustes + 110.f, y}, {220.f, 40.f}}, nombre, {kFuente, kTexto});
    auto& b = Boton(e, panel, nombre, {{0.f, 1.f}, {kColumnaAjustes + 350.f, y}, {216.f, 48.f}}, "");
    AlPulsar(b, m, [alternar](MenuOpciones& o) { (o.*alternar)(); });
    return TextoDe(b);
}

}  // namespace

std::string TextoComoJugar(const Ajustes& a, bool tactil, bool breve) {
    // Joins the names of an action's keys: two keys named "W" and "Up" give "W or Up". Empty slots
    // are skipped, and so are names that begin with "Pad ", since the gamepad has its own line in
    // the text. The rfind at position 0 is a test for that prefix.
    auto teclas = [&a](const char* accion) {
        std::string out;
        if (const auto* act = a.teclas().Find(accion))
            for (engine::Key k : act->keys)
                if (k != engine::Key::None && NombreTecla(k).rfind("Pad ", 0) != 0)
                    out += (out.empty() ? "" : " or ") + NombreTecla(k);
        // An unknown action and one with no keyboard key both read "(none)". The pause entry below
        // compares against this exact text, so the two must change together: unbound it reads
        // "Escape", bound to a key named "P" it reads "Escape or P".
        return out.empty() ? std::string("(none)") : out;
    };
    std::string controles;
    // The touch text names the on-screen buttons and looks up no keys.
    if (tactil)
        controles =
            "Walk: put a finger down at the bottom left and drag; the lifeguard walks that way.\n"
            "BUOY: a lifebuoy flies up from where you stand and drops onto what is below you.\n"
            "BANANA throws a banana, JUMP jumps. II pauses.\n"
            "HELI calls the rescue helicopter (one at a time): its crew drops lifebuoys on the swimmers.";
    else
        controles = fmt::format(
            "Walk: {} / {} / {} / {}\n"
            "Lifebuoy: {}. It flies up from where you stand and drops onto what is below you.\n"
            "Banana: {}    Jump: {}    Pause: Escape{}\n"
            "Helicopter: H, one at a time; its crew drops lifebuoys on the swimmers.\n"
            "A gamepad walks with its stick: A jumps, X banana, B lifebuoy.",
            teclas("left"), teclas("right"), teclas("up"), teclas("down"), teclas("lifebuoy"), teclas("banana"),
            teclas("jump"), teclas("pause") == "(none)" ? "" : " or " + teclas("pause"));
    // The short form keeps the full controls but trims the rest to one hint and points to the
    // options for more.
    if (breve)
        return "HOW TO PLAY\n" + controles +
               "\n\nThrow lifebuoys to the swimmers before they drown; bananas knock out what hurts you. "
               "More in OPTIONS.";
    return "HOW TO PLAY\n\n" + controles +
           "\n\nSAVE the swimmers: a lifebuoy thrown to one before its energy bar runs out saves it.\n"
           "HURTS: sharks take swimmers; conches, turtles and their eggs, the monkeys' pineapples and the sea "
           "monster hurt you. Bananas knock them out.\n"
           "Running out of time or of health costs one of three lives; the bullfighter's bag holds help.";
}

MenuOpciones& AddMenuOpciones(engine::Engine& e, GameObject& canvas) {
    using namespace opciones;
    // The component lives on an object of its own, beside the panel and the card and not inside
    // either, so it stays active while both are hidden and can open them.
    GameObject& raiz = e.CreateObject("MenuOpciones", &canvas.transform());
    auto& m = raiz.AddComponent<MenuOpciones>();
    // Handed over as a function, not as finished text, so the menu can ask again after a key or
    // the layout has changed.
    m.comoJugar = [](const Ajustes& a, bool tactil) { return TextoComoJugar(a, tactil); };

    engine::Image& fondo = MakeImage(e, canvas, "PanelOpciones", kPanel, kFondo);
    fondo.raycastTarget = true;  // nothing under the panel takes a press
    GameObject& panel = fondo.gameObject();
    panel.GetComponent<engine::RectTransform>()->sortingOrder = kOrdenPanel;
    KeepOnScreen(panel);
    auto& menu = panel.AddComponent<engine::Menu>();
    menu.order = kMenuPanel;
    engine::Ref<MenuOpciones> ref = RefTo(m);
    // The Ref is copied into the callback, which does nothing once the menu can no longer be
    // reached through it.
    menu.onBack = [ref] {
        if (MenuOpciones* o = ref.get()) o->Cerrar();
    };
    m.panel = panel.ref();

    MakeText(e, panel, "Titulo", {{0.5f, 1.f}, {0.f, -44.f}, {600.f, 60.f}}, "OPTIONS", {kFuenteTitulo, kTexto});
    // The number is the row, from 0 at the top. Rows are placed by it alone, so two settings with
    // the same number would lie on top of each other.
    m.textoMusica = Volumen(e, panel, m, 0, "Music", &MenuOpciones::CambiarMusica);
    m.textoEfectos = Volumen(e, panel, m, 1, "Effects", &MenuOpciones::CambiarEfectos);
    m.textoSilencio = Interruptor(e, panel, m, 2, "Mute", &MenuOpciones::AlternarSilencio);
    m.textoPantalla = Interruptor(e, panel, m, 3, "Full screen", &MenuOpciones::AlternarPantallaCompleta);
    m.textoVsync = Interruptor(e, panel, m, 4, "VSync", &MenuOpciones::AlternarVsync);
    m.textoTactil = Interruptor(e, panel, m, 5, "Layout", &MenuOpciones::AlternarTactil);
    m.textoSacudida = Interruptor(e, panel, m, 6, "Camera shake", &MenuOpciones::AlternarSacudida);
    m.textoMovimiento = Interruptor(e, panel, m, 7, "Reduced motion", &MenuOpciones::AlternarMovimientoReducido);
    m.textoTamanoUI = Interruptor(e, panel, m, 8, "UI size", &MenuOpciones::SiguienteTamanoUI);

    Etiqueta(e, panel, "Teclas", {{0.f, 1.f}, {kColumnaTeclas + 250.f, -100.f}, {500.f, 36.f}}, "KEYS (click, then press a key)",
             {kFuente, kTexto});
    // Row i is at -146 - 48 * i, which puts the eighth at -482. Its two key buttons are centred at
    // 840 and 990 from the panel's left; being 140 wide, they leave 10 between them.
    for (std::size_t i = 0; i < kAcciones.size(); ++i) {
        const float y = -146.f - kPasoTecla * static_cast<float>(i);
        Etiqueta(e, panel, kAcciones[i].nombre, {{0.f, 1.f}, {kColumnaTeclas + 80.f, y}, {160.f, 36.f}},
                 kAcciones[i].nombre, {kFuenteTecla, kTenue});
        for (std::size_t hueco = 0; hueco < 2; ++hueco) {
            auto& b = Boton(e, panel, fmt::format("Tecla_{}_{}", kAcciones[i].accion, hueco),
                            {{0.f, 1.f}, {kColumnaTeclas + 240.f + 150.f * static_cast<float>(hueco), y}, {140.f, 40.f}},
                            "", kBoton, kFuenteTecla);
            // Taken before the push_back, so it is the index of the entry about to be added. With
            // the list empty at the start, the second key of "banana" (row 4) gets 4 * 2 + 1 = 9.
            // The listener keeps the index because a pointer into the vector could dangle when a
            // later push_back moves its elements.
            const std::size_t indice = m.teclas.size();
            m.teclas.push_back({kAcciones[i].accion, hueco, TextoDe(b)});
            AlPulsar(b, m, [indice](MenuOpciones& o) { o.EsperarTecla(indice); });
        }
    }
    // Kept as an object, where the message below is kept as a Text: the notes are fixed and can
    // only be shown or hidden, while the message gets new words. It starts empty, so the notes can
    // be read at first.
    m.notas = Etiqueta(e, panel, "Fijas", kSitioNotas, kFijas, {16, kTenue}).gameObject().ref();

    m.mensaje = RefTo(MakeText(e, panel, "Mensaje", kSitioNotas, "", {kFuenteMensaje, kBotonVolver}));
    AlPulsar(Boton(e, panel, "BotonComoJugar", kSitioComoJugar, "HOW TO PLAY"), m,
             [](MenuOpciones& o) { o.AbrirComoJugar(); });
    AlPulsar(Boton(e, panel, "BotonTeclasPorDefecto", kSitioPorDefecto, "DEFAULT KEYS"), m,
             [](MenuOpciones& o) { o.TeclasPorDefecto(); });
    AlPulsar(Boton(e, panel, "BotonVolver", kSitioVolver, "BACK", kBotonVolver), m, [](MenuOpciones& o) { o.Cerrar(); });
    panel.SetActive(false);

    engine::Image& carta = MakeImage(e, canvas, "TarjetaComoJugar", kTarjeta, kFondoTarjeta);
    carta.raycastTarget = true;
    GameObject& tarjeta = carta.gameObject();
    tarjeta.GetComponent<engine::RectTransform>()->sortingOrder = kOrdenTarjeta;
    KeepOnScreen(tarjeta);
    auto& menuTarjeta = tarjeta.AddComponent<engine::Menu>();
    menuTarjeta.order = kMenuTarjeta;
    // Back on the card closes the card alone; if the panel is open beneath, it stays.
    menuTarjeta.onBack = [ref] {
        if (MenuOpciones* o = ref.get()) o->CerrarComoJugar();
    };
    // Left empty because the text depends on the keys and layout in force when the card is shown.
    engine::Text& texto = MakeText(e, tarjeta, "Texto", kTextoTarjeta, "", {kFuente, kTintaTarjeta});
    texto.align = engine::TextAlign::Left;
    m.textoComoJugar = RefTo(texto);
    AlPulsar(Boton(e, tarjeta, "BotonEntendido", kSitioEntendido, "GOT IT", kBotonVolver), m,
             [](MenuOpciones& o) { o.CerrarComoJugar(); });
    m.tarjeta = tarjeta.ref();
    // Hidden last, like the panel, once its children are in place; the references stored in the
    // menu are what brings it back.
    tarjeta.SetActive(false);
    return m;
}

}  // namespace content
