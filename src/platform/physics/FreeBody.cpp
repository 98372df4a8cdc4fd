#include "platform/physics/FreeBody.hpp"

#include "platform/math/SameTrig.hpp"

namespace engine {

namespace {
// b2Rot::Set's sine and cosine (the C library's names lead to these), in one call.
void SetRotation(b2Rot& q, float angle) { math::SinCos(angle, q.s, q.c); }
}  // namespace

FreeBody FreeBody::Of(const b2Body& body, float I, float invI) {
    FreeBody f;
    f.xf = body.GetTransform();
    f.localCenter = body.GetLocalCenter();
    f.c = body.GetWorldCenter();
    f.a = body.GetAngle();
    f.v = body.GetLinearVelocity();
    f.w = body.GetAngularVelocity();
    f.mass = body.GetMass();
    f.invMass = 1.0f / f.mass;
    f.I = I;
    f.invI = invI;
    f.awake = body.IsAwake();
    f.fixedRotation = body.IsFixedRotation();
    return f;
}

void FreeBody::Into(b2Body& body) const {
    body.SetTransform(xf.p, a);
    if (!awake) return;  // asleep, Box2D's is still and has no forces either
    body.SetAwake(true);
    body.SetLinearVelocity(v);
    body.SetAngularVelocity(w);
    body.ApplyForceToCenter(force, false);  // onto zero: the same sums
    body.ApplyTorque(torque, false);
}

// b2Island::Solve for one body: the velocity step, no constraints to solve, the
// position step with its clamps, the transform from the centre.
void FreeBody::Step(float h, const b2Vec2& gravity, const b2Body& body) {
    // Integrate velocities.
    v += h * invMass * (body.GetGravityScale() * mass * gravity + force);
    w += h * invI * torque;
    // Apply damping (Box2D's Pade approximation).
    v *= 1.0f / (1.0f + h * body.GetLinearDamping());
    w *= 1.0f / (1.0f + h * body.GetAngularDamping());

    // Check for large velocities.
    b2Vec2 translation = h * v;
    if (b2Dot(translation, translation) > b2_maxTranslationSquared) {
        float ratio = b2_maxTranslation / translation.Length();
        v *= ratio;
    }
    float rotation = h * w;
    if (rotation * rotation > b2_maxRotationSquared) {
        float ratio = b2_maxRotation / b2Abs(rotation);
        w *= ratio;
    }

    // Integrate.
    c += h * v;
    a += h * w;

    SetRotation(xf.q, a);
    xf.p = c - b2Mul(xf.q, localCenter);
}

void FreeBody::ClearForces() {
    force.SetZero();
    torque = 0.0f;
}

void FreeBody::SetAwake(bool flag) {
    if (flag) {
        awake = true;
        return;
    }
    awake = false;
    v.SetZero();
    w = 0.0f;
    force.SetZero();
    torque = 0.0f;
}

void FreeBody::SetTransform(const b2Vec2& position, float angle) {
    SetRotation(xf.q, angle);
    xf.p = position;
    c = b2Mul(xf, localCenter);
    a = angle;
}

void FreeBody::SetLinearVelocity(const b2Vec2& velocity) {
    if (b2Dot(velocity, velocity) > 0.0f) SetAwake(true);
    v = velocity;
}

void FreeBody::SetAngularVelocity(float omega) {
    if (omega * omega > 0.0f) SetAwake(true);
    w = omega;
}

void FreeBody::ApplyForceToCenter(const b2Vec2& f, bool wake) {
    if (wake && !awake) SetAwake(true);
    if (awake) force += f;  // a sleeping body gathers no force
}

void FreeBody::ApplyTorque(float t, bool wake) {
    if (wake && !awake) SetAwake(true);
    if (awake) torque += t;
}

void FreeBody::ApplyLinearImpulseToCenter(const b2Vec2& impulse, bool wake) {
    if (wake && !awake) SetAwake(true);
    if (awake) v += invMass * impulse;
}

void FreeBody::ApplyAngularImpulse(float impulse, bool wake) {
    if (wake && !awake) SetAwake(true);
    if (awake) w += invI * impulse;
}

void FreeBody::SetMassData(const b2MassData* data) {
    invMass = 0.0f;
    I = 0.0f;
    invI = 0.0f;
    mass = data->mass;
    if (mass <= 0.0f) mass = 1.0f;
    invMass = 1.0f / mass;
    if (data->I > 0.0f && !fixedRotation) {
        I = data->I - mass * b2Dot(data->center, data->center);
        invI = 1.0f / I;
    }
    // Move the centre of mass, and its velocity with it.
    b2Vec2 oldCenter = c;
    localCenter = data->center;
    c = b2Mul(xf, localCenter);
    v += b2Cross(w, c - oldCenter);
}

void FreeBody::SetFixedRotation(bool flag) {
    if (fixedRotation == flag) return;
    fixedRotation = flag;
    w = 0.0f;
    ResetMassData();
}

// With no fixture (none of ours has a density) the mass comes to nothing until
// SetMassData gives it one.
void FreeBody::ResetMassData() {
    mass = 0.0f;
    invMass = 0.0f;
    I = 0.0f;
    invI = 0.0f;
    localCenter.SetZero();
    b2Vec2 oldCenter = c;
    c = b2Mul(xf, localCenter);
    v += b2Cross(w, c - oldCenter);
}

}  // namespace engine
