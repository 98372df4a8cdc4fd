#include "platform/physics/PhysicsWorld.hpp"

#include <algorithm>
#include <cmath>

#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/physics/BodyHost.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/physics/TriggerContacts.hpp"

namespace engine {

namespace {

b2BodyType ToB2(BodyType t) {
    switch (t) {
        case BodyType::Dynamic: return b2_dynamicBody;
        case BodyType::Kinematic: return b2_kinematicBody;
        case BodyType::Static: return b2_staticBody;
    }
    return b2_dynamicBody;
}

// The 2D angle of a 3D rotation: where it takes the up axis, seen in (x, y).
// Using up (not right) keeps a face-the-other-way turn about y at angle 0.
float AngleOf(glm::quat q) {
    glm::vec3 up = q * glm::vec3(0, 1, 0);
    if (std::abs(up.x) < 1e-6f && std::abs(up.y) < 1e-6f) return 0.f;
    return std::atan2(-up.x, up.y);
}

bool Near(glm::vec2 a, glm::vec2 b) {
    constexpr float eps = 1e-5f;
    return std::abs(a.x - b.x) <= eps && std::abs(a.y - b.y) <= eps;
}

bool SameFrame(const ShapeFrame& a, const ShapeFrame& b) {
    return Near(a.origin, b.origin) && Near(a.ex, b.ex) && Near(a.ey, b.ey);
}

Collider* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider*>(f->GetUserData().pointer); }
BodyHost* HostOf(b2Body* b) { return reinterpret_cast<BodyHost*>(b->GetUserData().pointer); }
// A sensor body only holds shapes in place (see BodyHost): it is never woken.
bool IsSensorBody(b2Body* b) { return HostOf(b)->sensorBody == b; }

// A static body never counts as awake, so Box2D would not look at its pairs with
// sleeping bodies: when it moves, is switched on or gets new shapes, whatever it
// touches or may touch now is woken.
void WakeAround(b2World& world, b2Body* body) {
    if (body->GetType() != b2_staticBody) return;
    for (b2ContactEdge* ce = body->GetContactList(); ce; ce = ce->next) ce->other->SetAwake(true);
    struct Waker : b2QueryCallback {
        bool ReportFixture(b2Fixture* f) override {
            if (!IsSensorBody(f->GetBody())) f->GetBody()->SetAwake(true);
            return true;
        }
    } waker;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
        for (int child = 0; child < f->GetShape()->GetChildCount(); ++child) world.QueryAABB(&waker, f->GetAABB(child));
}

void Wake(b2World& world, BodyHost& h) {
    h.body->SetAwake(true);
    WakeAround(world, h.body);
}

template <class T>
void EraseValue(std::vector<T>& v, const T& x) {
    v.erase(std::remove(v.begin(), v.end(), x), v.end());
}

}  // namespace

void UseQuietBox2DTimers();

PhysicsWorld::PhysicsWorld(Engine& engine)
    : engine_(engine),
      world_(std::make_unique<b2World>(b2Vec2(kDefaultGravity.x, kDefaultGravity.y))),
      contacts_(std::make_unique<TriggerContacts>()) {
    world_->SetContactFilter(contacts_.get());
    UseQuietBox2DTimers();
}

PhysicsWorld::~PhysicsWorld() {
    // Components still attached (an engine torn down out of order) forget us.
    colliders_.ForEach([](Collider& c) {
        c.world_ = nullptr;
        c.host_ = nullptr;
        c.fixtures_.clear();
    });
    hosts_.ForEach([](BodyHost& h) {
        if (h.rigidbody) {
            h.rigidbody->world_ = nullptr;
            h.rigidbody->body_ = nullptr;
        }
    });
    world_.reset();
}

void PhysicsWorld::SetGravity(glm::vec2 g) {
    world_->SetGravity({g.x, g.y});
    for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext())
        if (!IsSensorBody(b)) b->SetAwake(true);  // weight may set them going
}

glm::vec2 PhysicsWorld::gravity() const {
    b2Vec2 g = world_->GetGravity();
    return {g.x, g.y};
}

// ---- bodies ----------------------------------------------------------------

static b2Body* CreateBody(b2World& world, BodyHost& h, b2BodyType type) {
    b2BodyDef def;
    def.type = type;
    glm::vec3 p = h.object->transform().position();
    glm::quat q = h.object->transform().rotation();
    def.position.Set(p.x, p.y);
    def.angle = AngleOf(q);
    def.userData.pointer = reinterpret_cast<uintptr_t>(&h);
    h.syncedPosition = p;
    h.syncedRotation = q;
    h.syncedScale = h.object->transform().lossyScale();
    h.angle = def.angle;
    return world.CreateBody(&def);
}

void PhysicsWorld::Add(Rigidbody& rb) {
    auto h = std::make_unique<BodyHost>();
    h->object = &rb.gameObject();
    h->rigidbody = &rb;
    h->body = CreateBody(*world_, *h, ToB2(rb.type_));
    h->body->SetGravityScale(rb.gravityScale_);
    h->body->SetFixedRotation(rb.freezeRotation_);
    // Box2D never puts a body to sleep by itself (slow is not still; see RestStill).
    h->body->SetSleepingAllowed(false);
    rb.body_ = h->body;
    ApplyMass(*h);
    int& slot = h->slot;
    hosts_.Add(std::move(h), slot);
    gainedBody_.push_back(&rb.transform());  // colliders below may now belong to it
}

void PhysicsWorld::Remove(Rigidbody& rb) {
    if (!rb.body_) return;
    auto* h = reinterpret_cast<BodyHost*>(rb.body_->GetUserData().pointer);
    for (Collider* c : h->colliders) {
        DestroyFixtures(*c);
        c->host_ = nullptr;
    }
    h->colliders.clear();
    if (h->sensorBody) world_->DestroyBody(h->sensorBody);
    world_->DestroyBody(h->body);
    rb.body_ = nullptr;
    hosts_.Take(h->slot);
    // Its colliders, left without a host, look for the next body up or the static
    // world at the next step; no other collider's chain passes through this object.
}

BodyHost* PhysicsWorld::MakeStaticHost(GameObject& object) {
    auto h = std::make_unique<BodyHost>();
    h->object = &object;
    h->body = CreateBody(*world_, *h, b2_staticBody);
    BodyHost* raw = h.get();
    hosts_.Add(std::move(h), raw->slot);
    staticHosts_[&object] = raw;
    return raw;
}

void PhysicsWorld::ReleaseHostIfUnused(BodyHost* h) {
    if (!h || h->rigidbody || !h->colliders.empty()) return;
    if (h->sensorBody) world_->DestroyBody(h->sensorBody);
    world_->DestroyBody(h->body);
    staticHosts_.erase(h->object);
    hosts_.Take(h->slot);
}

// Type, mass or frozen rotation changed: applied at once, so an impulse given
// right after sees the new mass. Fixtures are rebuilt because a trigger of a
// dynamic body sits on the body itself, and otherwise on its sensor body.
void PhysicsWorld::BodyChanged(Rigidbody& rb) {
    if (!rb.body_) return;
    auto& h = *reinterpret_cast<BodyHost*>(rb.body_->GetUserData().pointer);
    const b2BodyType type = ToB2(rb.type_);
    if (h.body->GetType() != type) {
        for (Collider* c : h.colliders) DestroyFixtures(*c);
        h.body->SetType(type);
        for (Collider* c : h.colliders) {
            c->dirty_ = true;
            SyncCollider(*c);
        }
    }
    h.body->SetFixedRotation(rb.freezeRotation_);
    ApplyMass(h);
    h.body->SetAwake(true);
}

// The mass is the Rigidbody's; the inertia spreads it over the solid shapes (all
// shapes when none is solid), so overlapping shapes cannot add mass.
void PhysicsWorld::ApplyMass(BodyHost& h) {
    h.massDirty = false;
    if (!h.rigidbody || !h.isDynamic()) return;
    const float m = h.rigidbody->mass_;
    float area = 0, inertia = 0;
    b2Vec2 center(0, 0);
    for (int pass = 0; pass < 2 && area <= 0; ++pass)
        for (b2Fixture* f = h.body->GetFixtureList(); f; f = f->GetNext()) {
            if (pass == 0 && f->IsSensor()) continue;
            b2MassData md;
            f->GetShape()->ComputeMass(&md, 1.f);
            area += md.mass;
            inertia += md.I;
            center += md.mass * md.center;
        }
    b2MassData data;
    data.mass = m;
    if (area > 0) {
        data.center = (1.f / area) * center;
        data.I = inertia * (m / area);
    } else {  // no shapes: a disc of radius 0.5 at the origin
        data.center.SetZero();
        data.I = 0.125f * m;
    }
    h.body->SetMassData(&data);
}

// ---- colliders -------------------------------------------------------------

void PhysicsWorld::Add(Collider& c) {
    c.serial_ = ++nextSerial_;
    c.dirty_ = true;
    colliders_.Add(&c, c.slot_);
    Resolve(c);
}

void PhysicsWorld::Remove(Collider& c) {
    Detach(c);
    colliders_.Take(c.slot_);
}

void PhysicsWorld::Detach(Collider& c) {
    DestroyFixtures(c);
    BodyHost* old = c.host_;
    if (old) {
        EraseValue(old->colliders, &c);
        c.host_ = nullptr;
        if (old->rigidbody) ApplyMass(*old);
        ReleaseHostIfUnused(old);
    }
}

// The nearest Rigidbody up the parents, or this object's static body.
void PhysicsWorld::Resolve(Collider& c) {
    std::vector<const Transform*>& chain = c.chain_;  // rebuilt in place: no list made each time
    chain.clear();
    BodyHost* target = nullptr;
    for (Transform* t = &c.transform(); t; t = t->parent()) {
        chain.push_back(t);
        auto* rb = t->gameObject().GetComponent<Rigidbody>();
        if (rb && rb->body_) {
            target = reinterpret_cast<BodyHost*>(rb->body_->GetUserData().pointer);
            break;
        }
    }
    if (!target) {
        auto it = staticHosts_.find(&c.gameObject());
        if (it != staticHosts_.end()) target = it->second;
    }
    if (!target || target != c.host_) {
        Detach(c);
        if (!target) target = MakeStaticHost(c.gameObject());
        c.host_ = target;
        target->colliders.push_back(&c);
        c.dirty_ = true;
    }
}

static bool ChainChanged(const Collider& c, const std::vector<const Transform*>& chain, bool toRoot) {
    if (chain.empty() || chain.front() != &c.transform()) return true;
    for (std::size_t i = 0; i + 1 < chain.size(); ++i)
        if (chain[i]->parent() != chain[i + 1]) return true;
    return toRoot && chain.back()->parent() != nullptr;
}

void PhysicsWorld::DestroyFixtures(Collider& c) {
    for (b2Fixture* f : c.fixtures_) f->GetBody()->DestroyFixture(f);
    c.fixtures_.clear();
    if (c.host_) c.host_->massDirty = true;
}

void PhysicsWorld::BuildFixtures(Collider& c) {
    BodyHost& h = *c.host_;
    ShapeList shapes;
    c.BuildShapes(c.builtFrame_, shapes);
    b2Body* target = h.body;
    if (c.trigger_ && !h.isDynamic()) {
        if (!h.sensorBody) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.gravityScale = 0;
            def.fixedRotation = true;
            def.allowSleep = false;
            def.awake = false;
            def.position = h.body->GetPosition();
            def.angle = h.body->GetAngle();
            def.userData.pointer = reinterpret_cast<uintptr_t>(&h);
            h.sensorBody = world_->CreateBody(&def);
            h.sensorBody->SetEnabled(h.body->IsEnabled());
        }
        target = h.sensorBody;
    }
    for (int i = 0; i < shapes.count; ++i) {
        b2FixtureDef def;
        def.shape = shapes.shapes[i];
        def.isSensor = c.trigger_;
        def.density = 0;  // the mass is set, not derived (see ApplyMass)
        def.friction = 0.2f;
        def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
        c.fixtures_.push_back(target->CreateFixture(&def));
    }
    c.builtTrigger_ = c.trigger_;
    c.builtListens_ = c.gameObject().listensForTriggers();
    // A resting body only updates its contacts when awake; new shapes must be seen this step.
    if (target == h.body) {
        target->SetAwake(true);
        WakeAround(*world_, target);
    }
    h.massDirty = true;
}

static ShapeFrame FrameIn(const BodyHost& h, const Transform& t) {
    const b2Transform& xf = h.body->GetTransform();
    glm::vec3 o = t.TransformPoint({0, 0, 0});
    glm::vec3 x = t.TransformPoint({1, 0, 0}) - o;
    glm::vec3 y = t.TransformPoint({0, 1, 0}) - o;
    b2Vec2 lo = b2MulT(xf, b2Vec2(o.x, o.y));
    b2Vec2 lx = b2MulT(xf.q, b2Vec2(x.x, x.y));
    b2Vec2 ly = b2MulT(xf.q, b2Vec2(y.x, y.y));
    return {{lo.x, lo.y}, {lx.x, lx.y}, {ly.x, ly.y}};
}

void PhysicsWorld::SyncCollider(Collider& c) {
    if (!c.host_) return;
    BodyHost& h = *c.host_;
    const bool want = c.enabled() && (&c.gameObject() == h.object ? h.objectActive : c.gameObject().activeInHierarchy());
    if (!want) {
        if (!c.fixtures_.empty()) DestroyFixtures(c);
        return;
    }
    const bool onHostObject = &c.gameObject() == h.object;
    bool rebuild = c.dirty_ || c.fixtures_.empty() || c.offset != c.builtOffset_ || c.shapeKey() != c.builtKey_;
    ShapeFrame frame = c.builtFrame_;
    if (rebuild || !onHostObject || h.frameChanged) {
        frame = FrameIn(h, c.transform());
        rebuild = rebuild || !SameFrame(frame, c.builtFrame_);
    }
    if (!rebuild) return;
    DestroyFixtures(c);
    c.builtFrame_ = frame;
    c.builtOffset_ = c.offset;
    c.builtKey_ = c.shapeKey();
    c.dirty_ = false;
    BuildFixtures(c);
}

// The collider's object now listens: its shapes are rebuilt as listening at the
// next step, and pairs skipped until then are looked at from then on.
// Those that overlap right now had met already (nobody heard it): noted as
// such, they give no entries while they keep overlapping, as before.
void PhysicsWorld::StartedListening(Collider& c) {
    c.dirty_ = true;
    if (!filterSilentPairs) return;
    struct Overlaps : b2QueryCallback {
        b2Fixture* mine = nullptr;
        int child = 0;
        TriggerContacts* contacts = nullptr;
        bool ReportFixture(b2Fixture* other) override {
            Collider* a = ColliderOf(mine);
            Collider* b = ColliderOf(other);
            if (a == b || (!mine->IsSensor() && !other->IsSensor())) return true;
            b2Body* ba = mine->GetBody();
            b2Body* bb = other->GetBody();
            BodyHost* ha = HostOf(ba);
            BodyHost* hb = HostOf(bb);
            if (ha == hb || (ha->isStatic() && hb->isStatic())) return true;
            if (ba->GetType() != b2_dynamicBody && bb->GetType() != b2_dynamicBody) return true;
            if (a->builtListens_ || b->builtListens_ || contacts->Tracked(*a, *b)) return true;
            // Box2D decides overlaps at the start of a step, before bodies move in it.
            const b2Transform& xa = ba == ha->body ? ha->bodyAtStep : ha->sensorAtStep;
            const b2Transform& xb = bb == hb->body ? hb->bodyAtStep : hb->sensorAtStep;
            for (int j = 0; j < other->GetShape()->GetChildCount(); ++j)
                if (b2TestOverlap(mine->GetShape(), child, other->GetShape(), j, xa, xb)) {
                    contacts->AlreadyMet(*a, mine->IsSensor(), *b, other->IsSensor());
                    break;
                }
            return true;
        }
    } query;
    query.contacts = contacts_.get();
    for (b2Fixture* f : c.fixtures_)
        for (int child = 0; child < f->GetShape()->GetChildCount(); ++child) {
            query.mine = f;
            query.child = child;
            world_->QueryAABB(&query, f->GetAABB(child));
        }
}

// ---- the step --------------------------------------------------------------

// Awake, a body moved by code has its shapes' pairs looked at in this step. A
// body without shapes meets nothing: awake or asleep, it stands where it is put
// (and may rest: see RestStill).
static void WakeForMove(b2Body* b) {
    if (b->GetFixtureList()) b->SetAwake(true);
}

void PhysicsWorld::SyncHost(BodyHost& h) {
    GameObject& o = *h.object;
    h.objectActive = o.activeInHierarchy();
    h.movedByCode = false;
    bool on = h.objectActive && (!h.rigidbody || h.rigidbody->enabled());
    if (on != h.body->IsEnabled()) {
        h.body->SetEnabled(on);
        if (h.sensorBody) h.sensorBody->SetEnabled(on);
        if (on) Wake(*world_, h);
    }
    if (!on) return;
    Transform& t = o.transform();
    const glm::vec3 p = t.position();
    const glm::quat q = t.rotation();
    if (p != h.syncedPosition || q != h.syncedRotation) {
        if (q != h.syncedRotation) {
            h.angle = AngleOf(q);
            h.frameChanged = true;
        }
        if (h.body->GetType() == b2_staticBody) WakeAround(*world_, h.body);  // what it leaves
        h.body->SetTransform({p.x, p.y}, h.angle);
        WakeForMove(h.body);
        h.movedByCode = true;
        WakeAround(*world_, h.body);  // what it comes to
        h.syncedPosition = p;
        h.syncedRotation = q;
    }
    const glm::vec3 s = t.lossyScale();
    if (s != h.syncedScale) {
        h.syncedScale = s;
        h.frameChanged = true;
    }
}

static void FollowWithSensorBody(BodyHost& h) {
    if (!h.sensorBody || !h.body->IsEnabled()) return;
    const b2Vec2 p = h.body->GetPosition();
    const float a = h.body->GetAngle();
    const b2Vec2 sp = h.sensorBody->GetPosition();
    if (sp.x != p.x || sp.y != p.y || h.sensorBody->GetAngle() != a) {
        h.sensorBody->SetTransform(p, a);
    }
}

// The padded box Box2D keeps for a fixture's shape, where it looks for new pairs.
// b2Fixture keeps it in a protected member; a pointer to that member may be taken
// through a derived class and used on any fixture.
struct FixtureProxies : b2Fixture {
    static const b2FixtureProxy& Of(const b2Fixture& f, int child) { return (f.*(&FixtureProxies::m_proxies))[child]; }
};

// Whether a shape asks for its partners: a listening collider's does (a trigger
// pair matters only where one side listens), and every one when all pairs are tracked.
bool PhysicsWorld::Asks(const Collider& c) const { return !filterSilentPairs || c.builtListens_; }

// Which trigger pairs overlap as the step starts, before the world moves anything:
// what Box2D would find, found without its contacts. Every shape's box is made
// once; the shapes, kept in order of their boxes' left sides (last step's order,
// sorted again: about one pass), are swept along x, and each pair where a side
// listens and the boxes meet is tested exactly with b2TestOverlap, the two shapes
// in the order Box2D's contact would put them, so a touch decided to the last bit
// comes out the same. (Box2D's own broad phase, asked by every listening shape,
// cost more: twice bare Box2D at 1,000 objects.)
void PhysicsWorld::FindTriggerOverlaps() {
    contacts_->BeginStep();
    constexpr float kPad = 1e-3f;  // an exact test counts shapes a hair apart as touching
    shapes_.clear();
    bool anyAsks = false;
    colliders_.ForEach([&](Collider& c) {
        if (c.fixtures_.empty()) return;
        const bool asks = Asks(c);
        for (b2Fixture* f : c.fixtures_) {
            b2Body* body = f->GetBody();
            if (!body->IsEnabled()) return;  // out of the broad phase
            TriggerShape t{f, &c, HostOf(body), {}, c.serial(), FixtureProxies::Of(*f, 0).proxyId, f->IsSensor(), asks};
            f->GetShape()->ComputeAABB(&t.box, body->GetTransform(), 0);
            t.box.lowerBound -= b2Vec2(kPad, kPad);
            t.box.upperBound += b2Vec2(kPad, kPad);
            anyAsks = anyAsks || asks;
            shapes_.push_back(t);
        }
    });
    if (!anyAsks) return;
    // The boxes are known to meet; the rest of the test.
    auto test = [&](const TriggerShape& a, const TriggerShape& b) {
        if (!a.sensor && !b.sensor) return;
        if (a.host == b.host || (a.host->isStatic() && b.host->isStatic())) return;
        // Box2D's contact: the lower proxy first, but a polygon before a circle.
        b2Fixture* fa = a.proxy < b.proxy ? a.fixture : b.fixture;
        b2Fixture* fb = a.proxy < b.proxy ? b.fixture : a.fixture;
        if (fa->GetType() == b2Shape::e_circle && fb->GetType() == b2Shape::e_polygon) std::swap(fa, fb);
        if (b2TestOverlap(fa->GetShape(), 0, fb->GetShape(), 0, fa->GetBody()->GetTransform(), fb->GetBody()->GetTransform()))
            contacts_->Touch(*a.collider, a.sensor, *b.collider, b.sensor);
    };
    // By the left sides of the boxes. With the same shapes as last step, last
    // step's order sorted again: things move a little between steps, so that is
    // about one pass; otherwise sorted afresh.
    auto left = [&](int i) { return shapes_[static_cast<std::size_t>(i)].box.lowerBound.x; };
    if (byLeft_.size() != shapes_.size()) {
        byLeft_.resize(shapes_.size());
        for (std::size_t i = 0; i < shapes_.size(); ++i) byLeft_[i] = static_cast<int>(i);
        std::sort(byLeft_.begin(), byLeft_.end(), [&](int i, int j) { return left(i) < left(j); });
    } else {
        for (std::size_t i = 1; i < byLeft_.size(); ++i) {
            const int v = byLeft_[i];
            const float x = left(v);
            std::size_t j = i;
            for (; j > 0 && left(byLeft_[j - 1]) > x; --j) byLeft_[j] = byLeft_[j - 1];
            byLeft_[j] = v;
        }
    }
    // Swept along x: each pair whose boxes share some x is met once.
    for (std::size_t i = 0; i < byLeft_.size(); ++i) {
        const TriggerShape& a = shapes_[static_cast<std::size_t>(byLeft_[i])];
        for (std::size_t j = i + 1; j < byLeft_.size(); ++j) {
            const TriggerShape& b = shapes_[static_cast<std::size_t>(byLeft_[j])];
            if (b.box.lowerBound.x > a.box.upperBound.x) break;
            if ((!a.asks && !b.asks) || a.serial == b.serial) continue;
            if (b.box.lowerBound.y > a.box.upperBound.y || a.box.lowerBound.y > b.box.upperBound.y) continue;
            test(a, b);  // the same from either side
        }
    }
}

// A body standing still that nothing pulls (kinematic, weightless dynamic) and
// that touches nothing solid is put to sleep after the step: Box2D then leaves it
// out of the next step's solving, where it would not have moved (triggers are
// looked at all the same: see FindTriggerOverlaps). Whatever could set it going wakes it before the step: moving it by
// code (if it has shapes: a move alone sets no body going, it only puts it
// somewhere, and only shapes have pairs to look at), a velocity, a force or an
// impulse, weight, switching it on, new shapes, a solid touching it. Box2D's own
// sleeping stays off: its "slow" is not "still".
static void RestIfStill(b2Body* b, bool worldWeightless) {
    if (!b || !b->IsAwake() || !b->IsEnabled() || b->GetType() == b2_staticBody) return;
    if (b->GetType() == b2_dynamicBody && b->GetGravityScale() != 0.f && !worldWeightless) return;
    if (b->GetLinearVelocity().x != 0.f || b->GetLinearVelocity().y != 0.f || b->GetAngularVelocity() != 0.f) return;
    for (b2ContactEdge* ce = b->GetContactList(); ce; ce = ce->next)
        if (ce->contact->IsTouching()) return;  // only solids make contacts
    b->SetAwake(false);
}

static void RestStill(BodyHost& h, bool worldWeightless) {
    // Moved by code, a body is likely moved and woken again next step: no point.
    // One without shapes is not woken by a move (a kinematic body whose triggers
    // ride on its sensor body), so it rests all the same and Box2D leaves it out
    // of the step.
    auto mayRest = [&](b2Body* b) { return b && (!h.movedByCode || !b->GetFixtureList()); };
    if (mayRest(h.body)) RestIfStill(h.body, worldWeightless);
}

void PhysicsWorld::WriteBack(BodyHost& h) {
    if (h.isStatic() || !h.body->IsEnabled() || !h.body->IsAwake()) return;
    const b2Vec2 p = h.body->GetPosition();
    const float a = h.body->GetAngle();
    // Box2D keeps the centre of mass, not the origin: a body at rest can read back
    // a hair off. Such noise must not count as a move (an agent would warp on it).
    constexpr float kNoise = 1e-5f;
    if (std::abs(p.x - h.syncedPosition.x) < kNoise && std::abs(p.y - h.syncedPosition.y) < kNoise &&
        std::abs(a - h.angle) < kNoise)
        return;
    Transform& t = h.object->transform();
    t.SetPosition({p.x, p.y, h.syncedPosition.z});
    if (a != h.angle) {
        // Turn about z only: an object turned about x or y keeps that.
        t.SetRotation(glm::angleAxis(a - h.angle, glm::vec3(0, 0, 1)) * h.syncedRotation);
        h.syncedRotation = t.rotation();
        h.angle = a;
    }
    h.syncedPosition = t.position();
}

void PhysicsWorld::PhysicsStep(float dt) {
    // 0. The holes left by removals since the last step close.
    colliders_.Compact([](Collider& c) -> int& { return c.slot_; });
    hosts_.Compact([](BodyHost& h) -> int& { return h.slot; });
    // 1. Colliders follow re-parenting and bodies that came or went.
    auto gained = [&](const Transform* t) { return std::find(gainedBody_.begin(), gainedBody_.end(), t) != gainedBody_.end(); };
    colliders_.ForEach([&](Collider& c) {
        if (!c.host_ || ChainChanged(c, c.chain_, c.host_->rigidbody == nullptr) ||
            (!gainedBody_.empty() && std::any_of(c.chain_.begin(), c.chain_.end(), gained)))
            Resolve(c);
    });
    gainedBody_.clear();
    // 2. Transforms to bodies; shapes to what the colliders say now.
    hosts_.ForEach([&](BodyHost& h) { SyncHost(h); });
    colliders_.ForEach([&](Collider& c) { SyncCollider(c); });
    hosts_.ForEach([&](BodyHost& h) {
        if (h.massDirty) ApplyMass(h);
        h.frameChanged = false;
        FollowWithSensorBody(h);
        h.bodyAtStep = h.body->GetTransform();
        if (h.sensorBody) h.sensorAtStep = h.sensorBody->GetTransform();
    });
    // 3. Trigger overlaps as things stand; the world step, then bodies to transforms.
    FindTriggerOverlaps();
    world_->Step(dt, velocityIterations, positionIterations);
    const b2Vec2 g = world_->GetGravity();
    const bool weightless = g.x == 0.f && g.y == 0.f;
    hosts_.ForEach([&](BodyHost& h) {
        WriteBack(h);
        if (restStillBodies) RestStill(h, weightless);
    });
    // 4. Trigger entries, with the world unlocked: handlers may do anything.
    contacts_->Dispatch(engine_);
}

void PhysicsWorld::SceneUnloaded() { contacts_->Clear(); }

std::size_t PhysicsWorld::trackedPairCount() const { return contacts_->pairCount(); }

}  // namespace engine
