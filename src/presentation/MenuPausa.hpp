#pragma once
#include "platform/Behaviour.hpp"
#include "platform/GameObject.hpp"
#include "platform/Ref.hpp"

namespace engine {
class Text;
}
class MenuOpciones;

// The pause overlay over the frozen run: the screen dimmed, "PAUSED" and its
// buttons. The player's pause opens and closes it; RESUME is that same pause
// again; RESTART and QUIT TO TITLE set the time scale back to 1 before they
// load, as the retry does. The pause button's icon shows which press comes next.
class MenuPausa : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::Text> iconoPausa;      // the pause button's label
    engine::Ref<MenuOpciones> opciones;

    static constexpr const char* kIconoPausa = "II";
    static constexpr const char* kIconoSeguir = "\u25B6";  // a play triangle

    MenuPausa();
    void Abrir();
    void Cerrar();
    void Reanudar();
    void Reiniciar();
    void AlTitulo();
    void Opciones();
};
