#include "platform/physics/TriggerContacts.hpp"

#include <algorithm>

#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/physics/BodyHost.hpp"
#include "platform/physics/Collider.hpp"

namespace engine {

static BodyHost* HostOf(b2Body* b) { return reinterpret_cast<BodyHost*>(b->GetUserData().pointer); }

bool TriggerContacts::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    BodyHost* ha = HostOf(a->GetBody());
    BodyHost* hb = HostOf(b->GetBody());
    if (ha == hb) return false;  // a body's own shapes
    if (ha->isStatic() && hb->isStatic()) return false;
    return b2ContactFilter::ShouldCollide(a, b);
}

void TriggerContacts::Order(Collider*& a, bool aTrigger, Collider*& b, bool bTrigger) {
    // The trigger first; the older one when both are.
    if (!aTrigger || (bTrigger && b->serial() < a->serial())) std::swap(a, b);
}

bool TriggerContacts::Tracked(const Collider& a, const Collider& b) const {
    return pairs_.count(std::minmax(a.serial(), b.serial())) != 0;
}

void TriggerContacts::AlreadyMet(Collider& ca, bool aTrigger, Collider& cb, bool bTrigger) {
    Collider* a = &ca;
    Collider* b = &cb;
    Order(a, aTrigger, b, bTrigger);
    Pair p{a, b};
    p.reported = true;
    pairs_.try_emplace(std::minmax(a->serial(), b->serial()), p);
}

void TriggerContacts::Touch(Collider& ca, bool aTrigger, Collider& cb, bool bTrigger) {
    Collider* a = &ca;
    Collider* b = &cb;
    auto [it, fresh] = pairs_.try_emplace(std::minmax(a->serial(), b->serial()), Pair{a, b});
    it->second.seen = step_;
    if (!fresh) return;
    Order(a, aTrigger, b, bTrigger);
    it->second.first = a;
    it->second.second = b;
    met_.emplace_back(a->serial(), b->serial());
}

// An object on its way out is still there until the end of the frame: its
// pairs still count. A collider removed on its own does not.
static bool Live(const Collider& c) {
    const GameObject& o = c.gameObject();
    return c.enabled() && !c.destroyRequested() && o.activeInHierarchy();
}

void TriggerContacts::Dispatch(Engine& engine) {
    // Pairs that were apart in this step are over; a later meeting is new.
    for (auto it = pairs_.begin(); it != pairs_.end();)
        it = it->second.seen != step_ ? pairs_.erase(it) : std::next(it);
    if (met_.empty()) return;
    auto met = std::move(met_);
    met_.clear();
    std::sort(met.begin(), met.end());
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
