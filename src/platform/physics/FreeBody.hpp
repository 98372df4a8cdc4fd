#pragma once
#include <box2d/box2d.h>

namespace engine {

// The motion of a dynamic body that has no solid shape. Nothing Box2D could solve
// touches such a body (no fixture, so no contact; the engine makes no joints), so
// its world step is only Box2D's integration: gravity scale, force and torque,
// damping, the largest move and turn in one step, position, centre and angle,
// and the forces cleared. That is done here, operation for operation as Box2D
// 2.4.1 does it (this file is built without fused multiply-adds), and the same
// calls as b2Body's give the same bits. Its Box2D body keeps the settings
// (type, gravity scale, damping, enabled, its place in the world's list) and
// stays asleep meanwhile, so that Box2D makes it no island (an island's set-up
// and solver cost far more than these few sums). See PhysicsWorld.hpp for when
// a body is free.
//
// Only what Box2D would read before setting it again is kept: no sweep start
// (every step sets it before it is used) and no sleep timer (our bodies never
// fall asleep by Box2D's rule).
struct FreeBody {
    b2Transform xf;  // the origin's place, as b2Body's
    b2Vec2 localCenter{0, 0};
    b2Vec2 c{0, 0};  // the centre of mass, where it is integrated
    float a = 0;
    b2Vec2 v{0, 0};
    float w = 0;
    b2Vec2 force{0, 0};
    float torque = 0;
    float mass = 1, invMass = 1, I = 0, invI = 0;
    bool awake = true;
    bool fixedRotation = false;

    // The motion of `body`, which Box2D has just stepped (its forces are clear),
    // with the inertia last given by SetMassData (Box2D keeps it out of reach).
    static FreeBody Of(const b2Body& body, float I, float invI);
    // Back into `body`: its place, angle, velocities, forces and sleep. Its centre
    // is then worked out from the place again, as SetType's or SetMassData's
    // next reset of the mass does (PhysicsWorld sees to that).
    void Into(b2Body& body) const;

    // One world step of h seconds (body: the settings), as Box2D's island step
    // moves a body that has no contact and no joint.
    void Step(float h, const b2Vec2& gravity, const b2Body& body);

    // b2Body's own calls, for a dynamic body.
    const b2Transform& GetTransform() const { return xf; }
    const b2Vec2& GetPosition() const { return xf.p; }
    float GetAngle() const { return a; }
    const b2Vec2& GetLinearVelocity() const { return v; }
    float GetAngularVelocity() const { return w; }
    bool IsAwake() const { return awake; }
    void SetAwake(bool flag);
    void SetTransform(const b2Vec2& position, float angle);
    void SetLinearVelocity(const b2Vec2& velocity);
    void SetAngularVelocity(float omega);
    void ApplyForceToCenter(const b2Vec2& f, bool wake);
    void ApplyTorque(float t, bool wake);
    void ApplyLinearImpulseToCenter(const b2Vec2& impulse, bool wake);
    void ApplyAngularImpulse(float impulse, bool wake);
    void SetMassData(const b2MassData* data);
    void SetFixedRotation(bool flag);
    void ClearForces();

private:
    void ResetMassData();
};

}  // namespace engine
