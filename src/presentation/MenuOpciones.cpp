/*
 * Each button's method here changes one value in Ajustes and then calls Redibujar, which rewrites
 * the value texts from Ajustes, so the screen shows what is held there and not a copy of its own.
 * Rebinding spans several frames: EsperarTecla stores the row in esperando_ and has the UI system
 * capture keys, FrameStep takes the first key pressed, and Soltar ends the wait. Widgets and
 * subsystems are checked before use, so a scene lacking some of them still runs.
 */
#include "presentation/MenuOpciones.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "flow/Ajustes.hpp"
#include "platform/Engine.hpp"
#include "platform/input/Input.hpp"
#include "platform/input/KeyNames.hpp"
#include "platform/ui/UI.hpp"
#include "platform/ui/UISystem.hpp"

namespace {

constexpr int kPasoVolumen = 10;

void Poner(const engine::Ref<engine::Text>& t, std::string texto) {
    // An unset or expired reference drops the text silently.
    if (engine::Text* text = t.get()) text->text = std::move(texto);
}

const char* SiNo(bool on) { return on ? "ON" : "OFF"; }

}  // namespace

// How a key reads on the screen: "Keypad1" as "Keypad 1", "PadX" as "Pad X".
std::string NombreTecla(engine::Key k) {
    if (k == engine::Key::None) return "-";
    std::string n(engine::KeyName(k));
    // Searching back from position 0 can only match at the start, so this is a prefix test. For
    // "Keypad1", substr(6) leaves "1" and the result is "Keypad 1".
    if (n.rfind("Keypad", 0) == 0) return "Keypad " + n.substr(6);
    if (n.rfind("Pad", 0) == 0) return "Pad " + n.substr(3);
    return n;
}

MenuOpciones::MenuOpciones() {
    Expose("Abrir", [this] { Abrir(); });
    Expose("Cerrar", [this] { Cerrar(); });
    Expose("AbrirComoJugar", [this] { AbrirComoJugar(); });
    Expose("CerrarComoJugar", [this] { CerrarComoJugar(); });
    Expose("TeclasPorDefecto", [this] { TeclasPorDefecto(); });
}

Ajustes* MenuOpciones::ajustes() const { return Ajustes::De(engine()); }

// The message shares its place with the fixed keys' notes: they step aside while it shows.
void MenuOpciones::Decir(std::string texto) {
    // The emptiness test has to come before the move on the next line, which gives the string
    // away.
    if (engine::GameObject* n = notas.get()) n->SetActive(texto.empty());
    Poner(mensaje, std::move(texto));
}

bool MenuOpciones::abierto() const {
    engine::GameObject* p = panel.get();
    return p && p->activeSelf();
}

void MenuOpciones::Abrir() {
    if (engine::GameObject* p = panel.get()) p->SetActive(true);
    Decir("");
    Redibujar();
}

void MenuOpciones::Cerrar() {
    // Ends a pending rebinding first; otherwise the keys would stay captured and the next press
    // would be bound with the screen closed.
    Soltar();
    if (engine::GameObject* p = panel.get()) p->SetActive(false);
}

void MenuOpciones::AbrirComoJugar() {
    // An empty comoJugar is skipped because calling an empty std::function throws; the card then
    // opens with the text it already had.
    if (Ajustes* a = ajustes(); a && comoJugar) Poner(textoComoJugar, comoJugar(*a, a->TactilEnUso()));
    if (engine::GameObject* t = tarjeta.get()) t->SetActive(true);
}

void MenuOpciones::CerrarComoJugar() {
    if (engine::GameObject* t = tarjeta.get()) t->SetActive(false);
}

void MenuOpciones::CambiarMusica(int paso) {
    if (Ajustes* a = ajustes()) {
        // paso counts steps of ten points, negative for quieter. From 5, a paso of -1 gives -5,
        // which the clamp raises to 0.
        a->musica = std::clamp(a->musica + paso * kPasoVolumen, 0, Ajustes::kVolumenMaximo);
        a->Aplicar();
        a->Guardar();
    }
    Redibujar();
}

void MenuOpciones::CambiarEfectos(int paso) {
    if (Ajustes* a = ajustes()) {
        a->efectos = std::clamp(a->efectos + paso * kPasoVolumen, 0, Ajustes::kVolumenMaximo);
        a->Aplicar();
        a->Guardar();
    }
    Redibujar();
}

void MenuOpciones::AlternarSilencio() {
    if (Ajustes* a = ajustes()) {
        a->silencio = !a->silencio;
        a->Aplicar();
        a->Guardar();
    }
    Redibujar();
}

void MenuOpciones::AlternarPantallaCompleta() {
    if (Ajustes* a = ajustes()) {
        a->pantallaCompleta = !a->pantallaCompleta;
        a->CambiarVentana();
    }
    Redibujar();
}

void MenuOpciones::AlternarSacudida() {
    if (Ajustes* a = ajustes()) {
        a->sacudida = !a->sacudida;
        a->Aplicar();
        a->Guardar();
    }
    Redibujar();
}

void MenuOpciones::AlternarMovimientoReducido() {
    if (Ajustes* a = ajustes()) {
        a->movimientoReducido = !a->movimientoReducido;
        a->Aplicar();
        a->Guardar();
    }
    Redibujar();
}

// The screen this menu is on is laid out again at once, at the new size.
void MenuOpciones::SiguienteTamanoUI() {
    if (Ajustes* a = ajustes()) a->SiguienteTamanoUI();
    Redibujar();
}

void MenuOpciones::AlternarVsync() {
    if (Ajustes* a = ajustes()) {
        a->vsync = !a->vsync;
        a->CambiarVentana();
    }
    Redibujar();
}

// A run keeps the layout it started with (its recording says which); the new
// one comes with the next start of the game.
void MenuOpciones::AlternarTactil() {
    if (Ajustes* a = ajustes()) {
        a->tactil = !a->tactil;
        a->Guardar();
        Decir(a->tactilForzado ? "This game keeps the layout it was started with (--touch or a replay)."
                                        : "The new layout comes with the next start of the game.");
    }
    Redibujar();
}

void MenuOpciones::EsperarTecla(std::size_t i) {
    // An index outside the table is ignored, so FrameStep can index teclas with esperando_ as long
    // as the list does not shrink during the wait.
    if (i >= teclas.size()) return;
    esperando_ = static_cast<int>(i);
    if (auto* ui = engine().GetSubsystem<engine::UISystem>()) ui->CaptureKeys(true);
    Poner(teclas[i].texto, "...");
    Decir(fmt::format("Press a key for {} (Escape gives up).", teclas[i].accion));
}

void MenuOpciones::Soltar() {
    // Does nothing when no key is awaited, so callers need not check first.
    if (esperando_ < 0) return;
    // Cleared before Redibujar, which skips the waiting row and would leave its "..." in place.
    esperando_ = -1;
    if (auto* ui = engine().GetSubsystem<engine::UISystem>()) ui->CaptureKeys(false);
    Redibujar();
}

void MenuOpciones::TeclasPorDefecto() {
    Soltar();
    if (Ajustes* a = ajustes()) a->TeclasPorDefecto();
    Decir("The keys are back to their defaults.");
    Redibujar();
}

void MenuOpciones::FrameStep() {
    if (esperando_ < 0) return;
    const auto* input = engine().GetSubsystem<engine::Input>();
    if (!input) return;
    for (const engine::InputEvent& e : input->frameEvents()) {
        // Key releases and events without a key do not end the wait.
        if (e.kind != engine::InputEvent::KeyDown || e.key == engine::Key::None) continue;
        const Tecla t = teclas[static_cast<std::size_t>(esperando_)];
        if (e.key == engine::Key::Escape || e.key == engine::Key::PadB) {
            Soltar();
            Decir("");
            // Leaving the loop is required after Soltar: esperando_ is now -1, and another pass
            // would use it as an index.
            return;
        }
        Ajustes* a = ajustes();
        // An empty string means the key was bound; anything else is the reason shown to the
        // player.
        const std::string refusal = a ? a->Asignar(t.accion, t.hueco, e.key) : "the options are not available";
        // Comes after Asignar so that the redraw inside it already shows the new key.
        Soltar();
        Decir(refusal.empty() ? fmt::format("{} now works {}.", NombreTecla(e.key), t.accion)
                                       : fmt::format("Not bound: {}.", refusal));
        return;
    }
}

void MenuOpciones::Redibujar() {
    const Ajustes* a = ajustes();
    if (!a) return;
    Poner(textoMusica, fmt::format("{}%", a->musica));
    Poner(textoEfectos, fmt::format("{}%", a->efectos));
    Poner(textoSilencio, SiNo(a->silencio));
    Poner(textoPantalla, SiNo(a->pantallaCompleta));
    Poner(textoVsync, SiNo(a->vsync));
    Poner(textoTactil, a->tactil ? "PHONE" : "KEYBOARD");
    Poner(textoSacudida, SiNo(a->sacudida));
    Poner(textoMovimiento, SiNo(a->movimientoReducido));
    Poner(textoTamanoUI, fmt::format("{}%", a->TamanoUIEnUso()));
    for (std::size_t i = 0; i < teclas.size(); ++i) {
        // The waiting row keeps its "..." even if another option is changed meanwhile.
        if (static_cast<int>(i) == esperando_) continue;
        const auto* accion = a->teclas().Find(teclas[i].accion);
        // An unknown action or an unfilled slot reads as "-": with one key bound and hueco 1, 1 <
        // 1 is false and None is used.
        const engine::Key k = accion && teclas[i].hueco < accion->keys.size() ? accion->keys[teclas[i].hueco]
                                                                              : engine::Key::None;
        Poner(teclas[i].texto, NombreTecla(k));
    }
}
