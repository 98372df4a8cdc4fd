#pragma once
#include "platform/render/Sprite.hpp"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace content::play {

// The phone layout's floating joystick, bottom left: an invisible area that
// takes the finger, carrying the joystick control the lifeguard reads and the
// `MovimientoJoystick` whose knob and background the player sees. Returns the
// area, which shows and hides the whole joystick.
engine::GameObject& AddJoystickTactil(engine::Engine& e, engine::GameObject& canvas, engine::SpriteRef disco);

}  // namespace content::play
