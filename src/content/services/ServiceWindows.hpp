#pragma once
#include <functional>
#include <string>

#include "content/MenuWidgets.hpp"
#include "platform/Color.hpp"

namespace engine {
class Button;
class Engine;
class GameObject;
class InputField;
}  // namespace engine

namespace content::services {

// The look shared by the ranking and leaderboard windows.
namespace ventanas {
inline const engine::Color kFondo = engine::Color32{14, 78, 148, 255};  // opaque: windows stack on one another
inline const engine::Color kTitulo = engine::Color32{255, 244, 150, 255};
inline const engine::Color kTexto = engine::Color32{255, 255, 255, 255};
inline const engine::Color kError = engine::Color32{255, 120, 110, 255};
inline const engine::Color kCampo = engine::Color32{250, 250, 250, 255};
inline const engine::Color kAceptar = engine::Color32{64, 196, 120, 255};
inline const engine::Color kVolver = engine::Color32{200, 200, 210, 255};
inline const engine::Color kOnline = engine::Color32{250, 180, 64, 255};
inline const engine::Color kTextoBoton = engine::Color32{28, 24, 38, 255};
constexpr int kFuenteTitulo = 48;
constexpr int kFuenteBoton = 28;
constexpr int kFuenteCampo = 30;
constexpr int kOrden = 110;  // drawn above the game-over panel (100)
constexpr int kMenu = 50;    // its keys before the game-over panel's (10), the pause's (20) and the options' (30, 40)
}  // namespace ventanas

// A window: a raised panel that takes every press over it, with its title at the top; hidden until
// opened. Its buttons work with keys and a gamepad (a Menu of order ventanas::kMenu + `capa`).
engine::GameObject& Ventana(engine::Engine& e, engine::GameObject& canvas, std::string nombre, Place sitio,
                            std::string titulo, int capa = 0);
engine::Button& BotonVentana(engine::Engine& e, engine::GameObject& padre, std::string nombre, Place sitio,
                             engine::Color color, std::string rotulo);
engine::InputField& Campo(engine::Engine& e, engine::GameObject& padre, std::string nombre, Place sitio,
                          std::string indicacion);
// A click that switches one object off and another on (either may be missing).
void AlPulsar(engine::Button& boton, engine::GameObject* apagar, engine::GameObject* encender);
// A click that puts the keys in a field, so a name can be typed straight away (Return then presses
// the window's first button).
void EnfocarAlPulsar(engine::Button& boton, engine::InputField& campo);
// The same for the window's back key (Escape, a gamepad's B).
void AlVolver(engine::GameObject& ventana, engine::GameObject* apagar, engine::GameObject* encender);

}  // namespace content::services
