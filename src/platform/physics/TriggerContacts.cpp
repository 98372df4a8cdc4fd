#include "platform/physics/TriggerContacts.hpp"

#include <algorithm>

#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/physics/BodyHost.hpp"
#include "platform/physics/Collider.hpp"

namespace engine {

static Collider* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider*>(f->GetUserData().pointer); }
static BodyHost* HostOf(b2Body* b) { return reinterpret_cast<BodyHost*>(b->GetUserData().pointer); }

bool TriggerContacts::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    BodyHost* ha = HostOf(a->GetBody());
    BodyHost* hb = HostOf(b->GetBody());
    if (ha == hb) return false;  // a body's own shapes, with or without its sensor body
    if (ha->isStatic() && hb->isStatic()) return false;  // via a static body's sensor body
    return b2ContactFilter::ShouldCollide(a, b);
}

bool TriggerContacts::Counts(b2Contact* contact, Collider*& a, Collider*& b) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    if (!fa->IsSensor() && !fb->IsSensor()) return false;
    a = ColliderOf(fa);
    b = ColliderOf(fb);
    Order(a, fa->IsSensor(), b, fb->IsSensor());
    return true;
}

void TriggerContacts::Order(Collider*& a, bool aSensor, Collider*& b, bool bSensor) {
    // The trigger first; the older one when both are.
    if (!aSensor || (bSensor && b->serial() < a->serial())) std::swap(a, b);
}

bool TriggerContacts::Tracked(const Collider& a, const Collider& b) const {
    return pairs_.count(std::minmax(a.serial(), b.serial())) != 0;
}

void TriggerContacts::AlreadyMet(b2Fixture* fa, b2Fixture* fb) {
    Collider* a = ColliderOf(fa);
    Collider* b = ColliderOf(fb);
    Order(a, fa->IsSensor(), b, fb->IsSensor());
    Pair p{a, b};
    p.reported = true;
    pairs_.try_emplace(std::minmax(a->serial(), b->serial()), p);
}

void TriggerContacts::BeginContact(b2Contact* contact) {
    Collider *a, *b;
    if (!Counts(contact, a, b)) return;
    Key key = std::minmax(a->serial(), b->serial());
    auto [it, fresh] = pairs_.try_emplace(key, Pair{a, b});
    if (++it->second.touching == 1 && !it->second.reported) {
        if (!fresh) it->second.first = a, it->second.second = b;
        met_.emplace_back(a->serial(), b->serial());
    }
}

void TriggerContacts::EndContact(b2Contact* contact) {
    Collider *a, *b;
    if (!Counts(contact, a, b)) return;
    auto it = pairs_.find(std::minmax(a->serial(), b->serial()));
    if (it != pairs_.end()) --it->second.touching;
}

// An object on its way out is still there until the end of the frame: its
// pairs still count. A collider removed on its own does not.
static bool Live(const Collider& c) {
    const GameObject& o = c.gameObject();
    return c.enabled() && !c.destroyRequested() && o.activeInHierarchy();
}

void TriggerContacts::Dispatch(Engine& engine) {
    // Pairs that were apart at the end of this step are over; a later meeting is new.
    for (auto it = pairs_.begin(); it != pairs_.end();)
        it = it->second.touching <= 0 ? pairs_.erase(it) : std::next(it);
    if (met_.empty()) return;
    auto met = std::move(met_);
    met_.clear();
    std::sort(met.begin(), met.end());
    met.erase(std::unique(met.begin(), met.end()), met.end());
    for (auto [s1, s2] : met) {
        auto it = pairs_.find(std::minmax(s1, s2));
        if (it == pairs_.end() || it->second.reported) continue;
        it->second.reported = true;
        Collider* first = it->second.first;
        Collider* second = it->second.second;
        if (!Live(*first) || !Live(*second)) continue;
        engine.DispatchTriggerEnter(first->gameObject(), *second);
        engine.DispatchTriggerEnter(second->gameObject(), *first);
    }
}

void TriggerContacts::Clear() {
    pairs_.clear();
    met_.clear();
}

}  // namespace engine
