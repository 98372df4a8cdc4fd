#include "platform/physics/PhysicsWorld.hpp"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstring>

#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/physics/BodyHost.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/physics/ShapesTouch.hpp"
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

// A static body never counts as awake, so Box2D would not look at its pairs with
// sleeping bodies: when it moves, is switched on or gets new shapes, whatever it
// touches or may touch now is woken.
void WakeAround(b2World& world, b2Body* body) {
    // Switched off, it touches nothing and its shapes have no boxes to look in
    // (Box2D makes none): it wakes what is there when switched on (SyncHost).
    if (body->GetType() != b2_staticBody || !body->IsEnabled()) return;
    for (b2ContactEdge* ce = body->GetContactList(); ce; ce = ce->next) ce->other->SetAwake(true);
    struct Waker : b2QueryCallback {
        bool ReportFixture(b2Fixture* f) override {
            f->GetBody()->SetAwake(true);
            return true;
        }
    } waker;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
        for (int child = 0; child < f->GetShape()->GetChildCount(); ++child) world.QueryAABB(&waker, f->GetAABB(child));
}

void Wake(b2World& world, BodyHost& h) {
    if (!h.body) return;
    if (h.isFree) {
        h.free.SetAwake(true);
        return;
    }
    h.body->SetAwake(true);
    WakeAround(world, h.body);
}

template <class T>
void EraseValue(std::vector<T>& v, const T& x) {
    v.erase(std::remove(v.begin(), v.end(), x), v.end());
}

}  // namespace

void UseQuietBox2DTimers();

// A collider's shapes as built: a trigger's are its own, a solid's its fixtures'.
template <class F>
void PhysicsWorld::ForEachShape(const Collider& c, F&& f) {
    if (c.builtTrigger_) {
        if (c.triggerShapes_)
            for (int i = 0; i < c.triggerShapes_->count; ++i) f(*c.triggerShapes_->shapes[i], i);
        return;
    }
    int i = 0;
    for (b2Fixture* fx : c.fixtures_) f(*fx->GetShape(), i++);
}

// Two shapes of one collider never meet: a serial has room for the three shapes.
std::uint64_t PhysicsWorld::ShapeKey(const Collider& c, int shape) { return c.serial_ * 4 + static_cast<std::uint64_t>(shape); }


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
    colliders_.ForEach([](Collider& c) { c.built_ = false; });
    hosts_.ForEach([](BodyHost& h) {
        if (h.rigidbody) {
            h.rigidbody->world_ = nullptr;
            h.rigidbody->body_ = nullptr;
            h.rigidbody->host_ = nullptr;
        }
    });
    world_.reset();
}

void PhysicsWorld::SetGravity(glm::vec2 g) {
    world_->SetGravity({g.x, g.y});
    for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext()) {  // weight may set them going
        auto* h = reinterpret_cast<BodyHost*>(b->GetUserData().pointer);
        if (h && h->isFree)
            h->free.SetAwake(true);
        else
            b->SetAwake(true);
    }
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
    rb.host_ = h.get();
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
        lostHost_ = true;
    }
    h->colliders.clear();
    world_->DestroyBody(h->body);
    rb.body_ = nullptr;
    hosts_.Take(h->slot);
    // Its colliders, left without a host, look for the next body up or the static
    // world at the next step; no other collider's chain passes through this object.
}

// Without a body until it has a solid shape (BuildFixtures).
BodyHost* PhysicsWorld::MakeStaticHost(GameObject& object) {
    auto h = std::make_unique<BodyHost>();
    h->object = &object;
    const Transform& t = object.transform();
    h->syncedPosition = t.position();
    h->syncedRotation = t.rotation();
    h->syncedScale = t.lossyScale();
    h->angle = AngleOf(h->syncedRotation);
    h->place = b2Transform(b2Vec2(h->syncedPosition.x, h->syncedPosition.y), b2Rot(h->angle));
    BodyHost* raw = h.get();
    hosts_.Add(std::move(h), raw->slot);
    staticHosts_[&object] = raw;
    return raw;
}

void PhysicsWorld::ReleaseHostIfUnused(BodyHost* h) {
    if (!h || h->rigidbody || !h->colliders.empty()) return;
    if (h->body) world_->DestroyBody(h->body);
    staticHosts_.erase(h->object);
    hosts_.Take(h->slot);
}

// Type, mass or frozen rotation changed: applied at once, so an impulse given
// right after sees the new mass. The shapes are built anew for the new type.
void PhysicsWorld::BodyChanged(Rigidbody& rb) {
    if (!rb.body_) return;
    auto& h = *reinterpret_cast<BodyHost*>(rb.body_->GetUserData().pointer);
    const b2BodyType type = ToB2(rb.type_);
    if (h.body->GetType() != type) {
        retyped_ = true;
        // Into Box2D's islands first: SetType then places the centre afresh, as it would have.
        if (h.isFree) JoinIslands(h);
        for (Collider* c : h.colliders) DestroyFixtures(*c);
        h.body->SetType(type);
        h.massDirty = true;
        for (Collider* c : h.colliders) {
            c->dirty_ = true;
            SyncCollider(*c);
        }
    }
    if (h.isFree) h.free.SetFixedRotation(rb.freezeRotation_);
    h.body->SetFixedRotation(rb.freezeRotation_);  // the flag, kept by Box2D's body either way
    ApplyMass(h);
    if (h.isFree)  // awake, and nothing around it woken (a static body stays as it is)
        h.free.SetAwake(true);
    else
        h.body->SetAwake(true);
}

// Out of Box2D's islands: a dynamic body with no solid shape, just stepped (so
// its forces are clear). Its Box2D body sleeps while its motion is ours.
void PhysicsWorld::LeaveIslands(BodyHost& h) {
    h.free = FreeBody::Of(*h.body, h.inertia, h.invInertia);
    h.isFree = true;
    h.body->SetAwake(false);
}

// Back into Box2D's islands, before its first solid shape or a new type. Box2D's
// body takes the place, angle, velocities and forces as they are; its centre is
// placed afresh by the mass reset that follows (SetType's, or ApplyMass's).
void PhysicsWorld::JoinIslands(BodyHost& h) {
    h.free.Into(*h.body);
    h.isFree = false;
}

// The mass is the Rigidbody's; the inertia spreads it over the solid shapes (the
// triggers' when none is solid), so overlapping shapes cannot add mass.
void PhysicsWorld::ApplyMass(BodyHost& h) {
    h.massDirty = false;
    if (!h.rigidbody || !h.isDynamic()) return;
    const float m = h.rigidbody->mass_;
    float area = 0, inertia = 0;
    b2Vec2 center(0, 0);
    auto add = [&](const b2Shape& shape) {
        b2MassData md;
        shape.ComputeMass(&md, 1.f);
        area += md.mass;
        inertia += md.I;
        center += md.mass * md.center;
    };
    for (b2Fixture* f = h.body->GetFixtureList(); f; f = f->GetNext()) add(*f->GetShape());
    if (area <= 0)
        for (const Collider* c : h.colliders)
            if (c->built_ && c->triggerShapes_)
                for (int i = 0; i < c->triggerShapes_->count; ++i) add(*c->triggerShapes_->shapes[i]);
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
    // What Box2D keeps of the inertia, by its own sums (a free body needs it).
    h.inertia = h.invInertia = 0;
    if (data.I > 0.0f && !h.body->IsFixedRotation()) {
        h.inertia = data.I - h.body->GetMass() * b2Dot(data.center, data.center);
        h.invInertia = 1.0f / h.inertia;
    }
    if (h.isFree) h.free.SetMassData(&data);
    if (h.joining) {
        // Box2D moved the centre from where the join placed it, not from where the
        // body's own steps had it: the velocity follows the centre as it was.
        h.body->SetLinearVelocity(h.free.v + b2Cross(h.free.w, h.body->GetWorldCenter() - h.free.c));
        h.joining = false;
    }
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
    if (c.built_) DropTriggerShapes(c);
    for (b2Fixture* f : c.fixtures_) f->GetBody()->DestroyFixture(f);
    c.fixtures_.clear();
    if (c.triggerShapes_) c.triggerShapes_->Clear();
    if (c.built_ && c.host_) c.host_->massDirty = true;
    c.built_ = false;
}

// A trigger's shapes stay with the collider, out of Box2D's world: only our own
// overlap tests see them. A solid's become fixtures of its host's body.
void PhysicsWorld::BuildFixtures(Collider& c) {
    BodyHost& h = *c.host_;
    c.builtTrigger_ = c.trigger_;
    c.builtListens_ = c.gameObject().listensForTriggers();
    c.interest_ = !filterSilentPairs ? ~0ull : c.builtListens_ ? InterestOf(c.gameObject()) : 0;
    c.kind_ = TagBit(c.gameObject().tag);
    c.built_ = true;
    h.massDirty = true;
    if (c.trigger_) {
        if (!c.triggerShapes_) c.triggerShapes_ = std::make_unique<ShapeList>();
        c.triggerShapes_->Clear();
        c.BuildShapes(c.builtFrame_, *c.triggerShapes_);
        AddTriggerShapes(c);
        return;
    }
    ShapeList shapes;
    c.BuildShapes(c.builtFrame_, shapes);
    if (h.isFree) {  // its first solid shape: Box2D solves it from now on
        JoinIslands(h);
        h.joining = true;
    }
    if (!h.body) {  // the static world's first solid shape here
        h.body = CreateBody(*world_, h, b2_staticBody);
        h.body->SetEnabled(h.enabled);
    }
    for (int i = 0; i < shapes.count; ++i) {
        b2FixtureDef def;
        def.shape = shapes.shapes[i];
        def.density = 0;  // the mass is set, not derived (see ApplyMass)
        def.friction = 0.2f;
        def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
        c.fixtures_.push_back(h.body->CreateFixture(&def));
    }
    AddTriggerShapes(c);
    // A resting body only updates its contacts when awake; new shapes must be seen this step.
    h.body->SetAwake(true);
    WakeAround(*world_, h.body);
}

template <class T>
static bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

static ShapeFrame FrameIn(const BodyHost& h, const Transform& t, OwnPlace& own) {
    const b2Transform& xf = h.transform();
    // The origin and the two axis points carried up the parents together: each the
    // same sums as TransformPoint's, one walk instead of three. The collider's own
    // step (the first) is kept: it mostly sits still on its parent, and the same
    // local pose, bit for bit, gives the same three points.
    const glm::quat q = t.localRotation();
    const glm::vec3 s = t.localScale(), p = t.localPosition();
    if (!own.known || !SameBits(own.rotation, q) || !SameBits(own.scale, s) || !SameBits(own.position, p)) {
        glm::vec3 o{0, 0, 0}, x{1, 0, 0}, y{0, 1, 0};
        own.o = q * (s * o) + p;
        own.x = q * (s * x) + p;
        own.y = q * (s * y) + p;
        own.rotation = q;
        own.scale = s;
        own.position = p;
        own.known = true;
    }
    glm::vec3 o = own.o, x = own.x, y = own.y;
    for (const Transform* u = t.parent(); u; u = u->parent()) {
        const glm::quat uq = u->localRotation();
        const glm::vec3 us = u->localScale(), up = u->localPosition();
        o = uq * (us * o) + up;
        x = uq * (us * x) + up;
        y = uq * (us * y) + up;
    }
    x -= o;
    y -= o;
    b2Vec2 lo = b2MulT(xf, b2Vec2(o.x, o.y));
    b2Vec2 lx = b2MulT(xf.q, b2Vec2(x.x, x.y));
    b2Vec2 ly = b2MulT(xf.q, b2Vec2(y.x, y.y));
    return {{lo.x, lo.y}, {lx.x, lx.y}, {ly.x, ly.y}};
}

// Most colliders, most steps, stand as built: told apart cheaply here, the rest
// out of line (its frame worked out, rebuilt if it moved on its body).
void PhysicsWorld::SyncCollider(Collider& c) {
    if (!c.host_) return;
    const BodyHost& h = *c.host_;
    const bool onHostObject = &c.gameObject() == h.object;
    const bool want = c.enabled() && (onHostObject ? h.objectActive : c.gameObject().activeInHierarchy());
    if (!want && !c.built_) return;  // off, and nothing of it in place
    if (want && c.built_ && !c.dirty_ && onHostObject && !h.frameChanged && !(c.offset != c.builtOffset_) &&
        !(c.shapeKey() != c.builtKey_))
        return;
    ResyncCollider(c, want);
}

void PhysicsWorld::ResyncCollider(Collider& c, bool want) {
    BodyHost& h = *c.host_;
    if (!want) {
        if (c.built_) DestroyFixtures(c);
        return;
    }
    const bool onHostObject = &c.gameObject() == h.object;
    bool rebuild = c.dirty_ || !c.built_ || c.offset != c.builtOffset_ || c.shapeKey() != c.builtKey_;
    ShapeFrame frame = c.builtFrame_;
    if (rebuild || !onHostObject || h.frameChanged) {
        frame = FrameIn(h, c.transform(), c.ownPlace_);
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

// ---- which pairs are made -------------------------------------------------

std::uint64_t PhysicsWorld::TagBit(std::string_view tag) {
    auto it = tagBits_.find(tag);
    if (it == tagBits_.end()) it = tagBits_.emplace(std::string(tag), std::min<int>(static_cast<int>(tagBits_.size()), 63)).first;
    return 1ull << it->second;
}

std::uint64_t PhysicsWorld::InterestOf(const GameObject& o) {
    const TriggerInterest& interest = o.triggerInterest();
    if (interest.everyTag) return ~0ull;
    std::uint64_t bits = 0;
    for (std::string_view t : interest.tags) bits |= TagBit(t);
    return bits;
}

namespace {
// A pair is made when one side listens to a tag the other may carry: its own as
// built, or any given to a built object since.
bool Made(std::uint64_t aInterest, std::uint64_t aKind, std::uint64_t bInterest, std::uint64_t bKind, std::uint64_t retagged) {
    return (aInterest & (bKind | retagged)) != 0 || (bInterest & (aKind | retagged)) != 0;
}
}  // namespace

// Pairs of `c` that are made from now on but were not, and that overlap as the
// last step stood, had met already, unheard: noted as such, they give no entries
// while they keep overlapping, as if they had been made all along.
void PhysicsWorld::NoteOverlapsAsMet(Collider& c, std::uint64_t interest) {
    const BodyHost& hc = *c.host_;
    colliders_.ForEach([&](Collider& o) {
        if (&o == &c || !o.built_ || !o.host_ || (!c.builtTrigger_ && !o.builtTrigger_)) return;
        const BodyHost& ho = *o.host_;
        if (&ho == &hc || (hc.isStatic() && ho.isStatic()) || !ho.enabled || !hc.enabled) return;
        if (!Made(interest, c.kind_, o.interest_, o.kind_, retagged_) || contacts_->Tracked(c, o)) return;
        // Overlaps are decided as a step starts, before the bodies move in it.
        bool touch = false;
        ForEachShape(c, [&](const b2Shape& sc, int ic) {
            ForEachShape(o, [&](const b2Shape& so, int io) {
                touch = touch || ShapesTouch(sc, ShapeKey(c, ic), hc.atStep, so, ShapeKey(o, io), ho.atStep);
            });
        });
        if (touch) contacts_->AlreadyMet(c, c.builtTrigger_, o, o.builtTrigger_);
    });
}

// The collider's object listens to more. Its first listening behaviour has its
// shapes rebuilt as listening at the next step; later ones widen what it listens
// to at once.
void PhysicsWorld::InterestGrew(Collider& c) {
    if (!c.builtListens_) c.dirty_ = true;
    if (!filterSilentPairs || !c.built_ || !c.host_) return;
    const std::uint64_t interest = InterestOf(c.gameObject());
    if (c.builtListens_) {
        c.interest_ = interest;
        for (int k = 0; k < c.searchCount_; ++k) shapes_[static_cast<std::size_t>(c.searchAt_[k])].interest = interest;
    }
    NoteOverlapsAsMet(c, interest);
}

// A built collider's object has a new tag. The first time any object gets it,
// every collider may carry it from now on: the pairs its listeners make with
// them start, and those that overlap had met already.
void PhysicsWorld::Retagged(Collider& c) {
    if (!filterSilentPairs || !c.built_) return;
    const std::uint64_t bit = TagBit(c.gameObject().tag);
    if (retagged_ & bit) return;
    retagged_ |= bit;
    colliders_.ForEach([&](Collider& listener) {
        if (listener.built_ && listener.host_ && (listener.interest_ & bit)) NoteOverlapsAsMet(listener, listener.interest_);
    });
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
    if (on != h.enabled) {
        h.enabled = on;
        if (h.body) h.body->SetEnabled(on);
        if (on) Wake(*world_, h);
    }
    if (!on) return;
    Transform& t = o.transform();
    // Untouched since it was last carried over (a root's pose is its own): nothing to carry.
    const bool root = t.parent() == nullptr;
    if (root && t.changes() == h.syncedChanges) return;
    const glm::vec3 p = t.position();
    const glm::quat q = t.rotation();
    if (p != h.syncedPosition || q != h.syncedRotation) {
        if (q != h.syncedRotation) {
            h.angle = AngleOf(q);
            h.frameChanged = true;
        }
        if (h.isFree) {
            // Box2D's body stays where it was: with no shape it has nothing in
            // Box2D's broad phase to move, so placing it there would do nothing more.
            h.free.SetTransform({p.x, p.y}, h.angle);
        } else if (h.body) {
            WakeAround(*world_, h.body);  // what it leaves
            h.body->SetTransform({p.x, p.y}, h.angle);
            WakeForMove(h.body);
            WakeAround(*world_, h.body);  // what it comes to
        } else {
            h.place = b2Transform(b2Vec2(p.x, p.y), b2Rot(h.angle));
        }
        h.movedByCode = true;
        h.syncedPosition = p;
        h.syncedRotation = q;
    }
    const glm::vec3 s = t.lossyScale();
    if (s != h.syncedScale) {
        h.syncedScale = s;
        h.frameChanged = true;
    }
    h.syncedChanges = root ? t.changes() : BodyHost::kUnsynced;
}

namespace {

constexpr float kPad = 1e-3f;  // an exact test counts shapes a hair apart as touching

// A shape's box where it stands, padded, worked out here with no call: a
// circle's about its centre, a polygon's about its corners, as Box2D does. The
// pad is far wider than any rounding, so it may be added along with the radius.
void PaddedBox(const b2Shape& shape, const b2Transform& xf, b2AABB& box) {
    if (shape.m_type == b2Shape::e_circle) {
        const auto& circle = static_cast<const b2CircleShape&>(shape);
        const b2Vec2 p = b2Mul(xf, circle.m_p);
        const float r = circle.m_radius + kPad;
        box.lowerBound.Set(p.x - r, p.y - r);
        box.upperBound.Set(p.x + r, p.y + r);
        return;
    }
    if (shape.m_type == b2Shape::e_polygon) {
        const auto& polygon = static_cast<const b2PolygonShape&>(shape);
        b2Vec2 lower = b2Mul(xf, polygon.m_vertices[0]), upper = lower;
        for (int i = 1; i < polygon.m_count; ++i) {
            const b2Vec2 v = b2Mul(xf, polygon.m_vertices[i]);
            lower = b2Min(lower, v);
            upper = b2Max(upper, v);
        }
        const float r = polygon.m_radius + kPad;
        box.lowerBound.Set(lower.x - r, lower.y - r);
        box.upperBound.Set(upper.x + r, upper.y + r);
        return;
    }
    shape.ComputeAABB(&box, xf, 0);
    box.lowerBound -= b2Vec2(kPad, kPad);
    box.upperBound += b2Vec2(kPad, kPad);
}

}  // namespace

// Which trigger pairs overlap as the step starts, before the world moves anything.
// Every shape's box is made once; the shapes are kept in order of their boxes'
// left sides (last step's order, sorted again: about one pass), all together and
// by tag, and each listening shape looks along x among the tags it listens to;
// a pair whose boxes meet is tested exactly with b2TestOverlap (ShapesTouch).
// Box2D never sees a trigger: this is the only place trigger pairs are found,
// solids' and dynamic bodies' included. What one creature costs does not grow
// with a crowd of others it does not listen to.
void PhysicsWorld::FindTriggerOverlaps() {
    contacts_->BeginStep();
    // Where the shapes stand now; those gone since the last step leave.
    bool anyAsks = false;
    if (goneShapes_ != 0) {
        std::erase_if(shapes_, [](const TriggerShape& t) { return t.collider == nullptr; });
        goneShapes_ = 0;
    }
    for (TriggerShape& t : shapes_) {
        t.inPlay = t.host->enabled;
        if (!t.inPlay) continue;
        PaddedBox(*t.shape, t.host->atStep, t.box);
        anyAsks = anyAsks || t.interest != 0;
    }
    // In order of the left sides again: things move a little between steps, so
    // that is about one pass; many new shapes are sorted in afresh. A shape out
    // of play keeps its place and is passed over.
    const std::size_t n = shapes_.size();
    auto left = [&](std::size_t i) { return shapes_[i].box.lowerBound.x; };
    if (newShapes_ > 16) {
        std::sort(shapes_.begin(), shapes_.end(), [](const TriggerShape& a, const TriggerShape& b) { return a.box.lowerBound.x < b.box.lowerBound.x; });
    } else {
        for (std::size_t i = 1; i < n; ++i) {
            if (!(left(i - 1) > left(i))) continue;
            const TriggerShape v = shapes_[i];
            std::size_t j = i;
            for (; j > 0 && left(j - 1) > v.box.lowerBound.x; --j) shapes_[j] = shapes_[j - 1];
            shapes_[j] = v;
        }
    }
    newShapes_ = 0;
    for (std::size_t i = 0; i < n; ++i) {  // each collider knows where its shapes now stand
        const TriggerShape& t = shapes_[i];
        t.collider->searchAt_[t.key % 4] = static_cast<int>(i);
    }
    if (!anyAsks) return;
    const std::uint64_t retagged = retagged_;
    auto finds = [retagged](const TriggerShape& x, const TriggerShape& y) { return (x.interest & (y.kind | retagged)) != 0; };
    // Whether a pair whose boxes share some x is looked at closer: both in play,
    // one a trigger, on different bodies not both static (a collider's own shapes
    // share its host), one side listening to the other, the boxes sharing some y.
    auto made = [&](const TriggerShape& a, const TriggerShape& b) {
        if (!b.inPlay || a.host == b.host || !(a.sensor || b.sensor) || (a.still && b.still)) return false;
        if (!finds(a, b) && !finds(b, a)) return false;
        return !(b.box.lowerBound.y > a.box.upperBound.y || a.box.lowerBound.y > b.box.upperBound.y);
    };
    auto test = [&](const TriggerShape& a, const TriggerShape& b) {
        if (ShapesTouch(*a.shape, a.key, a.host->atStep, *b.shape, b.key, b.host->atStep))
            contacts_->Touch(*a.collider, a.sensor, *b.collider, b.sensor);
    };
    // A few shapes (the game's usual count): one sweep along x, each pair whose
    // boxes share some x met once. It finds the same pairs as the search by tag
    // below, which costs more to set up than it saves until there is a crowd.
    if (n < sweepAllBelow) {
        for (std::size_t i = 0; i < n; ++i) {
            const TriggerShape& a = shapes_[i];
            if (!a.inPlay) continue;
            const float right = a.box.upperBound.x;
            for (std::size_t j = i + 1; j < n; ++j) {
                const TriggerShape& b = shapes_[j];
                if (b.box.lowerBound.x > right) break;
                if (made(a, b)) test(a, b);
            }
        }
        return;
    }
    // A shape that listens to a tag anything may carry now, or to many, looks
    // among all shapes ("wide"); the others are kept by tag, in the same order.
    constexpr int kFewTags = 8;
    auto isWide = [&](const TriggerShape& t) {
        return t.interest != 0 && ((t.interest & retagged) != 0 || std::popcount(t.interest) > kFewTags);
    };
    float widestQuiet = 0;
    quiet_.clear();
    wide_.clear();
    for (KindList& k : byKind_) {
        k.order.clear();
        k.widest = 0;
    }
    for (std::size_t p = 0; p < n; ++p) {
        const TriggerShape& t = shapes_[p];
        if (!t.inPlay) continue;
        if (isWide(t)) {
            wide_.push_back(static_cast<int>(p));
            continue;
        }
        const float width = t.box.upperBound.x - t.box.lowerBound.x;
        KindList& k = byKind_[static_cast<std::size_t>(std::countr_zero(t.kind))];
        k.order.push_back(static_cast<int>(p));
        k.widest = std::max(k.widest, width);
        quiet_.push_back(static_cast<int>(p));
        widestQuiet = std::max(widestQuiet, width);
    }
    // A wide shape meets every shape after it along x, and the others before it;
    // a wide pair is met from the side that comes first.
    for (int p : wide_) {
        const TriggerShape& a = shapes_[static_cast<std::size_t>(p)];
        for (std::size_t q = static_cast<std::size_t>(p) + 1; q < n; ++q) {
            const TriggerShape& b = shapes_[q];
            if (b.box.lowerBound.x > a.box.upperBound.x) break;
            if (made(a, b)) test(a, b);
        }
        const float from = a.box.lowerBound.x - widestQuiet - kPad;  // the margin: widths are rounded
        auto it = std::lower_bound(quiet_.begin(), quiet_.end(), from, [&](int q, float x) { return left(static_cast<std::size_t>(q)) < x; });
        for (; it != quiet_.end() && *it < p; ++it) {
            const TriggerShape& b = shapes_[static_cast<std::size_t>(*it)];
            if (b.box.upperBound.x < a.box.lowerBound.x) continue;
            if (made(a, b)) test(a, b);
        }
    }
    // Any other listening shape looks among the shapes of the tags it listens
    // to, along x from the first whose box could reach its own. A pair both
    // sides would find is met from the side that comes first along x.
    for (std::size_t i = 0; i < n; ++i) {
        const TriggerShape& a = shapes_[i];
        if (!a.inPlay || a.interest == 0 || isWide(a)) continue;
        for (std::uint64_t bits = a.interest; bits != 0; bits &= bits - 1) {
            const KindList& k = byKind_[static_cast<std::size_t>(std::countr_zero(bits))];
            if (k.order.empty()) continue;
            const float from = a.box.lowerBound.x - k.widest - kPad;
            auto it = std::lower_bound(k.order.begin(), k.order.end(), from, [&](int j, float x) { return left(static_cast<std::size_t>(j)) < x; });
            for (; it != k.order.end(); ++it) {
                const TriggerShape& b = shapes_[static_cast<std::size_t>(*it)];
                if (b.box.lowerBound.x > a.box.upperBound.x) break;
                if (b.box.upperBound.x < a.box.lowerBound.x) continue;
                if (static_cast<std::size_t>(*it) < i && finds(b, a)) continue;
                if (made(a, b)) test(a, b);  // the same from either side
            }
        }
    }
}

// A built collider's shapes join the search: at the end, put in order at the next step.
void PhysicsWorld::AddTriggerShapes(Collider& c) {
    BodyHost* host = c.host_;
    const bool still = host->isStatic();
    c.searchCount_ = 0;
    ForEachShape(c, [&](const b2Shape& shape, int i) {
        c.searchAt_[c.searchCount_++] = static_cast<int>(shapes_.size());
        TriggerShape& t = shapes_.emplace_back();
        t.interest = c.interest_;
        t.kind = c.kind_;
        t.shape = &shape;
        t.collider = &c;
        t.host = host;
        t.key = ShapeKey(c, i);
        t.sensor = c.builtTrigger_;
        t.still = still;
        t.inPlay = false;  // until the step that finds its box
        ++newShapes_;
    });
}

// Its shapes are gone (their pointers may soon dangle): marked, they leave at the next step.
void PhysicsWorld::DropTriggerShapes(Collider& c) {
    for (int k = 0; k < c.searchCount_; ++k) {
        TriggerShape& t = shapes_[static_cast<std::size_t>(c.searchAt_[k])];
        assert(t.collider == &c);
        t.collider = nullptr;
        t.host = nullptr;
        t.shape = nullptr;
        t.inPlay = false;
        ++goneShapes_;
    }
    c.searchCount_ = 0;
}

// A body standing still that nothing pulls (kinematic, weightless dynamic) and
// that touches nothing solid is put to sleep after the step: Box2D then leaves it
// out of the next step's solving, where it would not have moved (triggers are
// looked at all the same: see FindTriggerOverlaps). Whatever could set it going wakes it before the step: moving it by
// code (if it has shapes: a move alone sets no body going, it only puts it
// somewhere, and only shapes have pairs to look at), a velocity, a force or an
// impulse, weight, switching it on, new shapes, a solid touching it. Box2D's own
// sleeping stays off: its "slow" is not "still".
// (m: what holds the motion, b's own or a FreeBody; a free body has no contacts.)
template <class M>
static void RestIfStill(M& m, b2Body* b, bool worldWeightless) {
    if (!m.IsAwake() || !b->IsEnabled() || b->GetType() == b2_staticBody) return;
    if (b->GetType() == b2_dynamicBody && b->GetGravityScale() != 0.f && !worldWeightless) return;
    if (m.GetLinearVelocity().x != 0.f || m.GetLinearVelocity().y != 0.f || m.GetAngularVelocity() != 0.f) return;
    for (b2ContactEdge* ce = b->GetContactList(); ce; ce = ce->next)
        if (ce->contact->IsTouching()) return;  // only solids make contacts
    m.SetAwake(false);
}

static void RestStill(BodyHost& h, bool worldWeightless) {
    // Moved by code, a body is likely moved and woken again next step: no point.
    // One without solid shapes is not woken by a move (a kinematic body carrying
    // triggers), so it rests all the same and Box2D leaves it out of the step.
    if (!h.body || (h.movedByCode && h.body->GetFixtureList())) return;
    if (h.isFree)
        RestIfStill(h.free, h.body, worldWeightless);
    else
        RestIfStill(*h.body, h.body, worldWeightless);
}

void PhysicsWorld::WriteBack(BodyHost& h) {
    if (h.isStatic() || !h.enabled || !(h.isFree ? h.free.awake : h.body->IsAwake())) return;
    const b2Vec2 p = h.isFree ? h.free.GetPosition() : h.body->GetPosition();
    const float a = h.isFree ? h.free.GetAngle() : h.body->GetAngle();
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
    if (h.syncedChanges != BodyHost::kUnsynced) h.syncedChanges = t.changes();  // what was carried, written by us
}

void PhysicsWorld::PhysicsStep(float dt) {
    // 0. The holes left by removals since the last step close.
    colliders_.Compact([](Collider& c) -> int& { return c.slot_; });
    hosts_.Compact([](BodyHost& h) -> int& { return h.slot; });
    // 1. Colliders follow re-parenting and bodies that came or went (nothing to
    // look at while no transform anywhere was re-parented and no body came or went).
    const std::uint64_t reparentings = Transform::Reparentings();
    if (reparentings != seenReparentings_ || lostHost_ || !gainedBody_.empty()) {
        seenReparentings_ = reparentings;
        lostHost_ = false;
        auto gained = [&](const Transform* t) { return std::find(gainedBody_.begin(), gainedBody_.end(), t) != gainedBody_.end(); };
        colliders_.ForEach([&](Collider& c) {
            if (!c.host_ || ChainChanged(c, c.chain_, c.host_->rigidbody == nullptr) ||
                (!gainedBody_.empty() && std::any_of(c.chain_.begin(), c.chain_.end(), gained)))
                Resolve(c);
        });
        gainedBody_.clear();
    }
    // 2. Transforms to bodies; shapes to what the colliders say now.
    hosts_.ForEach([&](BodyHost& h) { SyncHost(h); });
    colliders_.ForEach([&](Collider& c) { SyncCollider(c); });
    bool box2DMoves = false;  // some body of Box2D's own is awake
    hosts_.ForEach([&](BodyHost& h) {
        if (h.massDirty) ApplyMass(h);
        h.frameChanged = false;
        h.atStep = h.transform();
        box2DMoves = box2DMoves || (h.body && !h.isFree && h.body->IsAwake());
    });
    // 3. Trigger overlaps as things stand; the world step, then bodies to transforms.
    FindTriggerOverlaps();
    // With all its bodies asleep Box2D's step moves nothing and solves nothing
    // (and every force is clear). A step of no time does the rest of what it would:
    // the shapes placed or made since the last step meet their new partners now,
    // not at the next step, in the same order. Not so after a change of type (to
    // be safe), nor with another step length, which Box2D keeps for the next.
    if (!shortenIdleSteps || box2DMoves || retyped_ || dt != steppedDt_ || dt <= 0.0f) {
        world_->Step(dt, velocityIterations, positionIterations);
        steppedDt_ = dt;
        retyped_ = false;
    } else {
        world_->Step(0.0f, velocityIterations, positionIterations);
    }
    const b2Vec2 g = world_->GetGravity();
    const bool weightless = g.x == 0.f && g.y == 0.f;
    hosts_.ForEach([&](BodyHost& h) {
        if (h.isFree) {  // Box2D's step for it, done here
            if (dt > 0.0f && h.free.awake && h.body->IsEnabled()) h.free.Step(dt, g, *h.body);
            h.free.ClearForces();
        }
        WriteBack(h);
        if (restStillBodies) RestStill(h, weightless);
        if (moveFreeBodies && !h.isFree && h.rigidbody && h.isDynamic() && !h.body->GetFixtureList()) LeaveIslands(h);
    });
    // 4. Trigger entries, with the world unlocked: handlers may do anything.
    contacts_->Dispatch(engine_);
}

void PhysicsWorld::SceneUnloaded() { contacts_->Clear(); }

std::size_t PhysicsWorld::trackedPairCount() const { return contacts_->pairCount(); }

std::size_t PhysicsWorld::freeBodyCount() const {
    std::size_t n = 0;
    hosts_.ForEach([&](const BodyHost& h) { n += h.isFree ? 1 : 0; });
    return n;
}

void PhysicsWorld::ForEachBody(const std::function<void(const BodyMotion&)>& f) const {
    for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext()) {
        const auto* h = reinterpret_cast<const BodyHost*>(b->GetUserData().pointer);
        if (h && h->isFree)
            f({h->free.GetPosition(), h->free.GetAngle(), h->free.GetLinearVelocity(), h->free.GetAngularVelocity(), h->free.awake});
        else
            f({b->GetPosition(), b->GetAngle(), b->GetLinearVelocity(), b->GetAngularVelocity(), b->IsAwake()});
    }
}

}  // namespace engine
