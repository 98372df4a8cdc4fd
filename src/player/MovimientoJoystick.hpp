#pragma once
#include <glm/glm.hpp>

#include "platform/Behaviour.hpp"
#include "platform/GameObject.hpp"
#include "platform/Ref.hpp"

namespace engine {
struct PointerEventData;
}

// The floating joystick: its knob and background jump to where the finger goes
// down, the knob follows the finger within a radius, and both go home when the
// finger lifts. Positions are UI pixels of the whole screen (y up from the
// bottom left): the knob and the background hang straight under the canvas,
// anchored at its bottom left, so their anchored positions are those pixels.
class MovimientoJoystick : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> joystick;    // the knob
    engine::Ref<engine::GameObject> joystickBG;  // its background
    glm::vec2 joystickVec{0.f};                  // unit direction from the touch point to the finger

    void OnStart() override;

    // Bound to the pointer handlers of the joystick area.
    void PointerDown(const engine::PointerEventData& event);
    void Drag(const engine::PointerEventData& event);
    void PointerUp();

    float radius() const { return joystickRadius; }

private:
    static glm::vec2 Posicion(engine::GameObject* o);
    static void Colocar(engine::GameObject* o, glm::vec2 p);

    glm::vec2 joystickTouchPos{0.f};
    glm::vec2 joystickOriginalPos{0.f};
    float joystickRadius = 0;
};
