/*
 * Flings a body along its object's up axis, making it dynamic first so the impulse and torque can
 * act.
 */
#include "enemies/Vuelo.hpp"

#include "platform/Transform.hpp"
#include "platform/physics/Rigidbody.hpp"

void LanzarPorLosAires(engine::Rigidbody& rb, const engine::Transform& t, float fuerza, float torque) {
    rb.SetBodyType(engine::BodyType::Dynamic);
    rb.SetFreezeRotation(false);
    rb.AddImpulse(glm::vec2(t.up()) * fuerza);
    rb.AddTorqueOnce(torque);
}
