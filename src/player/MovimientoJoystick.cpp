/*
 * Turns finger events into a unit direction, joystickVec, and moves the knob and its background to
 * match. OnStart records the home position and the reach that the handlers rely on. PointerDown
 * sets the touch point that Drag measures from, and PointerUp zeroes the direction.
 */
#include "player/MovimientoJoystick.hpp"

#include "platform/ui/UI.hpp"

namespace {
constexpr float kRadioSobreAlto = 0.25f;  // the knob's reach, as a share of the background's height
}

void MovimientoJoystick::OnStart() {
    joystickOriginalPos = Posicion(joystickBG.get());
    const auto* rt = joystickBG ? joystickBG->GetComponent<engine::RectTransform>() : nullptr;
    joystickRadius = rt ? kRadioSobreAlto * rt->sizeDelta.y : 0.f;
}

void MovimientoJoystick::PointerDown(const engine::PointerEventData& event) {
    Colocar(joystick.get(), event.position);
    Colocar(joystickBG.get(), event.position);
    joystickTouchPos = event.position;
}

void MovimientoJoystick::Drag(const engine::PointerEventData& event) {
    const glm::vec2 d = event.position - joystickTouchPos;
    const float distance = glm::length(d);
    // A finger exactly on the touch point has length zero, so the direction is zero and nothing is
    // divided by it.
    joystickVec = distance > 0.f ? d / distance : glm::vec2(0.f);
    // With a background 200 high the reach is 50: a finger 30 away puts the knob 30 out, one 80
    // away leaves it at 50.
    Colocar(joystick.get(), joystickTouchPos + joystickVec * (distance < joystickRadius ? distance : joystickRadius));
}

void MovimientoJoystick::PointerUp() {
    joystickVec = {0.f, 0.f};
    Colocar(joystick.get(), joystickOriginalPos);
    Colocar(joystickBG.get(), joystickOriginalPos);
}

glm::vec2 MovimientoJoystick::Posicion(engine::GameObject* o) {
    const auto* rt = o ? o->GetComponent<engine::RectTransform>() : nullptr;
    return rt ? rt->anchoredPosition : glm::vec2(0.f);
}

void MovimientoJoystick::Colocar(engine::GameObject* o, glm::vec2 p) {
    if (auto* rt = o ? o->GetComponent<engine::RectTransform>() : nullptr) rt->anchoredPosition = p;
}
