#pragma once

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

#include <string>

class Ajustes;
class MenuOpciones;

namespace content {

// The options screen and the how-to-play card, both hidden, on `canvas` (over
// everything else on it). The title and the pause overlay open them.
MenuOpciones& AddMenuOpciones(engine::Engine& e, engine::GameObject& canvas);

// What the how-to-play card says: the controls of a layout with the keys bound
// now, what saves and what hurts (in brief, for the title's small card).
std::string TextoComoJugar(const Ajustes& a, bool tactil, bool breve = false);

}  // namespace content
