#pragma once

namespace engine {
class Rigidbody;
class Transform;
}  // namespace engine

// The death fling the shark, the conch and the turtle share: the body turns
// dynamic with its rotation free, takes an impulse of `fuerza` along the object's
// own up axis, and a torque of `torque` pushes it for one physics step (a force,
// not an impulse), so it is thrown up spinning.
void LanzarPorLosAires(engine::Rigidbody& rb, const engine::Transform& t, float fuerza, float torque);
