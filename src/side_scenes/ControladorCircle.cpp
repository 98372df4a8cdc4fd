/*
 * Steers the figure with the arrow keys in two halves: FrameStep keeps it in the box and turns key
 * presses into one direction flag, and PhysicsStep moves it by that flag. A flag stays set after
 * the key is released, so the figure slides on until another arrow is pressed.
 */
#include "side_scenes/ControladorCircle.hpp"

#include <algorithm>

#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/input/Input.hpp"

namespace {
constexpr float kBordeX = 3.9f, kBordeY = 2.8f;  // the box's half width and half height
}

void ControladorCircle::FrameStep() {
    glm::vec3 p = transform().position();
    p.x = std::clamp(p.x, -kBordeX, kBordeX);
    p.y = std::clamp(p.y, -kBordeY, kBordeY);
    if (p != transform().position()) transform().SetPosition(p);

    const engine::Input* input = engine().GetSubsystem<engine::Input>();
    if (!input) return;
    // Clearing all four first keeps a single direction; with Up and Right pressed in the same
    // frame, Right wins as the last tested.
    auto solo = [this](bool& flag) {
        arriba = abajo = izquierda = derecha = false;
        flag = true;
    };
    if (input->GetKeyDown(engine::Key::Up)) solo(arriba);
    if (input->GetKeyDown(engine::Key::Down)) solo(abajo);
    if (input->GetKeyDown(engine::Key::Left)) solo(izquierda);
    if (input->GetKeyDown(engine::Key::Right)) solo(derecha);
}

void ControladorCircle::PhysicsStep() {
    glm::vec3 d{0.f};
    if (arriba) d.y = 1;
    if (abajo) d.y = -1;
    if (izquierda) d.x = -1;
    if (derecha) d.x = 1;
    if (d != glm::vec3(0.f)) transform().SetPosition(transform().position() + d * (velocidad * time().deltaTime));
}
