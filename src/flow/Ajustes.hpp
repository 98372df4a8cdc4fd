#pragma once
#include <array>
#include <functional>
#include <optional>
#include <string>

#include "platform/Subsystem.hpp"
#include "platform/input/InputBindings.hpp"

namespace engine {
class Engine;
class SettingsStore;
}  // namespace engine

// The player's options: volumes, mute, the window, the phone layout, the UI
// size, the keys, and whether the how-to-play card was seen. They live in the settings store
// under keys of their own ("opciones.*"), are read at start and applied at once
// when changed (the volumes to the sound mix, the keys to the input; the window
// through `alCambiarVentana`, which the program sets).
//
// What decides a run is never taken from them where it must not be: with a
// replay or the bot the stored keys are left out (`teclasGuardadas` false), and
// a layout given on the command line or by a replay wins over the stored one.
class Ajustes : public engine::Subsystem {
public:
    static constexpr int kVolumenMaximo = 100;

    int musica = 80;        // 0..100
    int efectos = 100;      // 0..100
    bool silencio = false;
    bool pantallaCompleta = false;
    bool vsync = true;
    bool tactil = false;    // the phone layout, as stored
    int ventanaAncho = 1280, ventanaAlto = 720;
    std::optional<int> ventanaX, ventanaY;  // where the window was last; none: centred
    bool comoJugarVisto = false;  // a run was started: the title stops showing the card
    bool sacudida = true;            // the camera shakes at hits and blasts (drawing only)
    bool movimientoReducido = false; // no shakes; the title's lights, the hit flash and the revival blink held calm

    bool SacudidaEnUso() const { return sacudida && !movimientoReducido; }

    // The HUD's and menus' size, in percent of the design's. Taps are tested
    // against the layout drawn at this size, so a recording keeps it with its
    // stored values (RunStoredKeys) and its replay lays out the same.
    static constexpr std::array<int, 3> kTamanosUI{100, 125, 150};
    int tamanoUI = 100;
    std::optional<int> tamanoUIForzado;  // from the command line, until the player picks one
    int TamanoUIEnUso() const { return tamanoUIForzado.value_or(tamanoUI); }
    float EscalaUI() const { return static_cast<float>(TamanoUIEnUso()) / 100.f; }
    static bool TamanoUIValido(int percent);
    void SiguienteTamanoUI();  // 100 -> 125 -> 150 -> 100, stored and applied to the screen at once

    std::optional<bool> tactilForzado;  // from the command line or a replay
    bool teclasGuardadas = true;        // false: the stored keys play no part (replay, bot)
    bool teclasDePrueba = false;        // the creatures' try-out keys are on: they cannot be bound

    std::function<void()> alCambiarVentana;  // full screen or vsync changed

    explicit Ajustes(engine::Engine& e) : engine_(e) {}

    void Cargar();                  // from the store, then applied
    void Aplicar();                 // the mix, the shakes, the UI size, and the keys when the stored ones play
    void Guardar();                 // every option to the store
    void CambiarVentana();          // store, then tell the window
    void MarcarComoJugarVisto();    // a run was started (stores that alone)

    bool TactilEnUso() const { return tactilForzado.value_or(tactil); }
    const engine::InputBindings& teclas() const { return teclas_; }
    // Binds `key` to slot `slot` of `action` and stores it; empty when done, else why not.
    std::string Asignar(std::string_view action, std::size_t slot, engine::Key key);
    void TeclasPorDefecto();

    // The options of this engine, if the program keeps them.
    static Ajustes* De(engine::Engine& e);
    static Ajustes& Registrar(engine::Engine& e);

private:
    engine::Engine& engine_;
    engine::InputBindings teclas_ = engine::DefaultBindings();
};
