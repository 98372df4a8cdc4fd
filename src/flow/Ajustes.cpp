/*
 * Moves the player's options between the settings store, the fields of Ajustes and the subsystems
 * that act on them. Cargar reads the keys and ends in Aplicar, which pushes the fields into the
 * mix, the renderer, the canvas scalers and the input; Guardar writes the fields back. The methods
 * that change the UI size or a key apply and store by themselves, while code that writes a public
 * field directly must call Aplicar, Guardar or CambiarVentana for the change to act or be kept.
 */
#include "flow/Ajustes.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "content/GameVersion.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/Scene.hpp"
#include "platform/ui/UI.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/input/Input.hpp"
#include "platform/input/KeyNames.hpp"
#include "platform/render/Renderer.hpp"

namespace {
constexpr const char* kMusica = "opciones.musica";
constexpr const char* kEfectos = "opciones.efectos";
constexpr const char* kSilencio = "opciones.silencio";
constexpr const char* kPantallaCompleta = "opciones.pantallaCompleta";
constexpr const char* kVsync = "opciones.vsync";
constexpr const char* kTactil = "opciones.tactil";
constexpr const char* kTeclas = "opciones.teclas";
constexpr const char* kVentanaAncho = "opciones.ventanaAncho";
constexpr const char* kVentanaAlto = "opciones.ventanaAlto";
constexpr const char* kVentanaX = "opciones.ventanaX";
constexpr const char* kVentanaY = "opciones.ventanaY";
constexpr const char* kComoJugarVisto = "opciones.comoJugarVisto";
constexpr const char* kSacudida = "opciones.sacudida";
constexpr const char* kMovimientoReducido = "opciones.movimientoReducido";
constexpr const char* kTamanoUI = content::kUISizeKey;
// Width and height are clamped separately on load: a stored 0 becomes 320 and 100000 becomes
// 16384.
constexpr int kVentanaMinima = 320, kVentanaMaxima = 16384;
}  // namespace

void Ajustes::Cargar() {
    engine::SettingsStore& s = engine_.settings();
    // The field's present value is the fallback, so a fresh store keeps 80. The clamp holds the
    // ratio Aplicar sends to the mix within 0 to 1: a stored 130 becomes 100, then 1.0.
    musica = std::clamp(s.GetInt(kMusica, musica), 0, kVolumenMaximo);
    efectos = std::clamp(s.GetInt(kEfectos, efectos), 0, kVolumenMaximo);
    silencio = s.GetInt(kSilencio, silencio) != 0;
    pantallaCompleta = s.GetInt(kPantallaCompleta, pantallaCompleta) != 0;
    vsync = s.GetInt(kVsync, vsync) != 0;
    tactil = s.GetInt(kTactil, tactil) != 0;
    ventanaAncho = std::clamp(s.GetInt(kVentanaAncho, ventanaAncho), kVentanaMinima, kVentanaMaxima);
    ventanaAlto = std::clamp(s.GetInt(kVentanaAlto, ventanaAlto), kVentanaMinima, kVentanaMaxima);
    comoJugarVisto = s.GetInt(kComoJugarVisto, comoJugarVisto) != 0;
    // Taken only as a pair: with either key absent, both optionals stay as they were.
    if (s.HasKey(kVentanaX) && s.HasKey(kVentanaY)) {
        ventanaX = s.GetInt(kVentanaX, 0);
        ventanaY = s.GetInt(kVentanaY, 0);
    }
    sacudida = s.GetInt(kSacudida, sacudida) != 0;
    movimientoReducido = s.GetInt(kMovimientoReducido, movimientoReducido) != 0;
    // A size this build does not offer (a damaged store) is the design's.
    if (const int t = s.GetInt(kTamanoUI, tamanoUI); TamanoUIValido(t)) tamanoUI = t;
    // The stored text is laid over the defaults, not over the current keys; if it is refused,
    // teclas_ keeps what it had.
    if (auto leidas = engine::DefaultBindings().WithText(s.GetString(kTeclas, ""))) teclas_ = *leidas;
    Aplicar();
}

void Ajustes::Aplicar() {
    // The cast to float matters: 80 gives 0.8, where integer division would give 0 for every
    // volume below 100.
    if (auto* audio = engine_.GetSubsystem<engine::AudioSystem>())
        audio->SetMix({musica / float(kVolumenMaximo), efectos / float(kVolumenMaximo), silencio});
    if (auto* renderer = engine_.GetSubsystem<engine::Renderer>()) {
        renderer->shakeEnabled = SacudidaEnUso();
        renderer->calmEnabled = movimientoReducido;
    }
    // This reaches the canvases that are in the scene at the time of the call; 125 percent sets a
    // factor of 1.25.
    for (const auto& o : engine_.scene().objects())
        if (auto* scaler = o->GetComponent<engine::CanvasScaler>()) scaler->scaleFactor = EscalaUI();
    // Without the stored keys, the keys are whoever drives the input's (a replay's
    // own, the bot's defaults): a volume changed mid-replay must not reset them.
    if (!teclasGuardadas) return;
    if (auto* input = engine_.GetSubsystem<engine::Input>()) input->SetBindings(teclas_);
}

void Ajustes::Guardar() {
    engine::SettingsStore& s = engine_.settings();
    s.SetInt(kMusica, musica);
    s.SetInt(kEfectos, efectos);
    s.SetInt(kSilencio, silencio);
    s.SetInt(kPantallaCompleta, pantallaCompleta);
    s.SetInt(kVsync, vsync);
    s.SetInt(kTactil, tactil);
    s.SetInt(kVentanaAncho, ventanaAncho);
    s.SetInt(kVentanaAlto, ventanaAlto);
    // While no position is known, the pair already in the store is left untouched.
    if (ventanaX && ventanaY) {
        s.SetInt(kVentanaX, *ventanaX);
        s.SetInt(kVentanaY, *ventanaY);
    }
    s.SetInt(kComoJugarVisto, comoJugarVisto);
    s.SetInt(kSacudida, sacudida);
    s.SetInt(kMovimientoReducido, movimientoReducido);
    // Stores the player's own choice, not TamanoUIEnUso(), so a size forced for one launch does
    // not become permanent.
    s.SetInt(kTamanoUI, tamanoUI);
    s.SetString(kTeclas, teclas_.ToText());
    s.Save();
}

bool Ajustes::TamanoUIValido(int percent) {
    return std::find(kTamanosUI.begin(), kTamanosUI.end(), percent) != kTamanosUI.end();
}

void Ajustes::SiguienteTamanoUI() {
    // Steps from the size on screen: stored 100 with 125 forced goes to 150. The last size, or one
    // outside the list, goes to the first.
    const auto at = std::find(kTamanosUI.begin(), kTamanosUI.end(), TamanoUIEnUso());
    tamanoUI = at == kTamanosUI.end() || at + 1 == kTamanosUI.end() ? kTamanosUI.front() : *(at + 1);
    // Must come before Aplicar, because EscalaUI prefers the forced size and would go on drawing
    // the old one.
    tamanoUIForzado.reset();
    Aplicar();
    Guardar();
}

void Ajustes::MarcarComoJugarVisto() {
    if (comoJugarVisto) return;
    comoJugarVisto = true;
    engine_.settings().SetInt(kComoJugarVisto, 1);
    engine_.settings().Save();
}

void Ajustes::CambiarVentana() {
    Guardar();
    if (alCambiarVentana) alCambiarVentana();
}

std::string Ajustes::Asignar(std::string_view action, std::size_t slot, engine::Key key) {
    using engine::Key;
    // Checked ahead of Bind, so these six keys are refused for whatever action is asked.
    if (teclasDePrueba)
        for (Key k : {Key::Q, Key::W, Key::E, Key::R, Key::L, Key::D})
            if (k == key) return fmt::format("{} is already taken (trying out the creatures)", engine::KeyName(key));
    std::string refusal = teclas_.Bind(action, slot, key);
    // An empty text means the key was bound; after a refusal nothing is applied or stored.
    if (refusal.empty()) {
        Aplicar();
        Guardar();
    }
    return refusal;
}

void Ajustes::TeclasPorDefecto() {
    // The reserved keys are held inside the bindings, so they are copied out before the defaults
    // replace the whole object and then put back.
    auto reserved = teclas_.reserved();
    teclas_ = engine::DefaultBindings();
    teclas_.reserved() = std::move(reserved);
    Aplicar();
    Guardar();
}

Ajustes* Ajustes::De(engine::Engine& e) { return e.GetSubsystem<Ajustes>(); }

Ajustes& Ajustes::Registrar(engine::Engine& e) {
    // A repeated call returns the existing instance, keeping its loaded values. A new one holds
    // the header's defaults until Cargar runs.
    if (auto* a = De(e)) return *a;
    return e.AddSubsystem<Ajustes>(e);
}
