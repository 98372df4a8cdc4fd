#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/Behaviour.hpp"
#include "platform/GameObject.hpp"
#include "platform/Ref.hpp"
#include "platform/input/Key.hpp"

namespace engine {
class Text;
}

class Ajustes;

// The options screen, over the title or the pause: volumes, mute, the window,
// the phone layout, the camera shake and reduced motion, the UI size, and the keys, each shown with its value and changed at once
// (through Ajustes, which stores it). A key is rebound by pressing its button,
// then the new key (Escape gives up); a key already taken is refused with the
// reason. It also opens the how-to-play card.
class MenuOpciones : public engine::Behaviour {
public:
    // A key of the controls table: the action, its slot, the text on its button.
    struct Tecla {
        std::string accion;
        std::size_t hueco = 0;
        engine::Ref<engine::Text> texto;
    };

    engine::Ref<engine::GameObject> panel;       // the options screen
    engine::Ref<engine::GameObject> tarjeta;     // the how-to-play card
    engine::Ref<engine::Text> textoMusica, textoEfectos, textoSilencio, textoPantalla, textoVsync, textoTactil;
    engine::Ref<engine::Text> textoSacudida, textoMovimiento, textoTamanoUI;
    engine::Ref<engine::Text> mensaje;           // what a rebinding asks for or why it was refused
    engine::Ref<engine::GameObject> notas;       // the fixed keys' notes, where the message shows
    engine::Ref<engine::Text> textoComoJugar;    // the card's lines
    std::vector<Tecla> teclas;
    std::function<std::string(const Ajustes&, bool tactil)> comoJugar;  // writes the card for a layout

    MenuOpciones();
    void FrameStep() override;

    void Abrir();
    void Cerrar();
    void AbrirComoJugar();
    void CerrarComoJugar();
    bool abierto() const;

    void CambiarMusica(int paso);
    void CambiarEfectos(int paso);
    void AlternarSilencio();
    void AlternarPantallaCompleta();
    void AlternarVsync();
    void AlternarTactil();
    void AlternarSacudida();
    void AlternarMovimientoReducido();
    void SiguienteTamanoUI();
    void EsperarTecla(std::size_t i);   // the next key pressed goes to teclas[i]
    void TeclasPorDefecto();
    bool esperandoTecla() const { return esperando_ >= 0; }

    void Redibujar();

private:
    Ajustes* ajustes() const;
    void Soltar();                       // stop waiting for a key
    void Decir(std::string texto);       // the message (empty: none, the notes back)

    int esperando_ = -1;                 // index in teclas, or -1
};

// How a key reads on the screen: "Keypad1" as "Keypad 1", "PadX" as "Pad X", none as "-".
std::string NombreTecla(engine::Key k);
