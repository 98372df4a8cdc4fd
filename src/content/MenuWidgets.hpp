#pragma once
#include <string>

#include <glm/glm.hpp>

#include "platform/Color.hpp"
#include "platform/render/Sprite.hpp"

namespace engine {
class Button;
class Engine;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace content {

// Where a menu element sits on its parent: anchor (0..1 of the parent, (0,0)
// bottom left), offset from it and size, in logical pixels.
struct Place {
    glm::vec2 anchor{0.5f, 0.5f};
    glm::vec2 offset{0.f};
    glm::vec2 size{100.f, 30.f};
};

struct TextLook {
    int fontSize = 24;
    engine::Color color{1, 1, 1, 1};
};

// The root object named "Canvas": a screen's interface, laid over the whole
// logical screen at the player's UI size (Ajustes::EscalaUI).
engine::GameObject& MakeCanvas(engine::Engine& e);
// A canvas for what fills the screen behind a screen's interface (a backdrop):
// the UI size leaves it alone, and it is drawn before every other canvas.
// Make it after the screen's own canvas, which is the one found by name.
engine::GameObject& MakeBackdropCanvas(engine::Engine& e);
inline constexpr int kOrdenFondo = -100;

// Marks a panel to stay on the screen at any UI size (RectTransform::keepOnScreen).
void KeepOnScreen(engine::GameObject& panel);

engine::GameObject& MakePanel(engine::Engine& e, engine::GameObject& parent, std::string name, Place place);
engine::Image& MakeImage(engine::Engine& e, engine::GameObject& parent, std::string name, Place place,
                         engine::Color color, engine::SpriteRef sprite = nullptr);
engine::Text& MakeText(engine::Engine& e, engine::GameObject& parent, std::string name, Place place,
                       std::string text, TextLook look);
// A button: the game's rounded frame in `color`, with its label as a child text.
engine::Button& MakeButton(engine::Engine& e, engine::GameObject& parent, std::string name, Place place,
                           engine::Color color, std::string label, TextLook look);

}  // namespace content
