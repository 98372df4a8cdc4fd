#include "platform/Scheduler.hpp"

#include <algorithm>

#include "platform/Behaviour.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/Time.hpp"

namespace engine {

namespace {
// Float seconds add up unevenly over many frames; a call due within this much
// of now is due now.
constexpr double kEpsilon = 1e-6;

bool Active(const Behaviour* b) { return b->isActiveAndEnabled(); }
}  // namespace

Scheduler::~Scheduler() { Clear(); }

void Scheduler::Invoke(Behaviour& owner, std::string_view method, double delay, double period) {
    calls_.push_back({&owner, std::string(method), time_.time + std::max(0.0, delay), period, ++seq_});
}

void Scheduler::Cancel(const Behaviour& owner) {
    for (auto& c : calls_)
        if (c.owner == &owner) c.cancelled = anyCancelled_ = true;
}

void Scheduler::Cancel(const Behaviour& owner, std::string_view method) {
    for (auto& c : calls_)
        if (c.owner == &owner && c.method == method) c.cancelled = anyCancelled_ = true;
}

bool Scheduler::IsInvoking(const Behaviour& owner, std::string_view method) const {
    for (auto& c : calls_)
        if (!c.cancelled && c.owner == &owner && c.method == method) return true;
    return false;
}

void Scheduler::Start(Behaviour& owner, std::string_view name, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return;
    routines_.push_back({&owner, std::string(name), h, time_.time, time_.frameCount});
    // Runs at once up to its first wait, as a sequence started by a step would.
    Resume(routines_.size() - 1);
}

// Entries are only appended or flagged while sequences run (never erased), so
// an index stays valid across a resume that starts other sequences.
void Scheduler::Resume(std::size_t index) {
    Routine::Handle h = routines_[index].handle;
    ++resumeDepth_;
    h.resume();
    --resumeDepth_;
    Running& r = routines_[index];
    if (h.promise().error) {
        try {
            std::rethrow_exception(h.promise().error);
        } catch (const std::exception& e) {
            r.owner->engine().log().Info("Timed sequence {} failed: {}", r.name, e.what());
        } catch (...) {
            r.owner->engine().log().Info("Timed sequence {} failed", r.name);
        }
        r.stopped = true;
        return;
    }
    if (h.done()) {
        r.stopped = true;
        return;
    }
    r.due = time_.time + h.promise().wait;
    r.sinceFrame = time_.frameCount;
}

void Scheduler::Stop(const Behaviour& owner, std::string_view name) {
    for (auto& r : routines_)
        if (r.owner == &owner && r.name == name) r.stopped = true;
}

void Scheduler::StopAll(const Behaviour& owner) {
    for (auto& r : routines_)
        if (r.owner == &owner) r.stopped = true;
}

bool Scheduler::IsRunning(const Behaviour& owner, std::string_view name) const {
    for (auto& r : routines_)
        if (!r.stopped && r.owner == &owner && r.name == name) return true;
    return false;
}

void Scheduler::DestroyLater(GameObject& object, double delay) {
    destroys_.push_back({object.ref(), time_.time + std::max(0.0, delay)});
}

void Scheduler::RunDueCalls() {
    const double now = time_.time;
    const double dt = time_.deltaTime;
    std::vector<std::size_t> due;
    for (std::size_t i = 0; i < calls_.size(); ++i) {
        Call& c = calls_[i];
        if (c.cancelled) continue;
        if (!Active(c.owner)) {
            c.due += dt;  // stands still while switched off
            continue;
        }
        if (c.due <= now + kEpsilon) due.push_back(i);
    }
    // Several due in one frame fire in the order they came due, then in the order they were made.
    std::sort(due.begin(), due.end(), [&](std::size_t a, std::size_t b) {
        if (calls_[a].due != calls_[b].due) return calls_[a].due < calls_[b].due;
        return calls_[a].seq < calls_[b].seq;
    });
    // While calls fire, entries are only appended or flagged, so indices stay valid.
    for (std::size_t i : due) {
        auto it = calls_.begin() + static_cast<std::ptrdiff_t>(i);
        if (it->cancelled || !Active(it->owner)) continue;
        Behaviour* owner = it->owner;
        std::string method = it->method;
        if (it->period >= 0) {
            it->due += std::max(it->period, 1e-4);
            if (it->due <= now) it->due = now + std::max(it->period, 1e-4);  // at most once a frame
        } else {
            it->cancelled = anyCancelled_ = true;
        }
        if (!owner->CallMethod(method))
            owner->engine().log().Info("No method named {} on {}", method, owner->gameObject().name);
    }
    if (anyCancelled_) {  // most frames nothing fired once or was cancelled: no sweep
        std::erase_if(calls_, [](const Call& c) { return c.cancelled; });
        anyCancelled_ = false;
    }

    // In place, keeping the order: most wait for many frames, so no list is rebuilt each frame.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < destroys_.size(); ++i) {
        TimedDestroy& d = destroys_[i];
        if (!d.object) continue;  // already gone
        if (d.due <= now + kEpsilon) {
            GameObject* o = d.object.get();
            o->engine().Destroy(*o);
        } else {
            if (kept != i) destroys_[kept] = std::move(d);
            ++kept;
        }
    }
    destroys_.resize(kept);
}

void Scheduler::RunDueRoutines() {
    const double now = time_.time;
    const double dt = time_.deltaTime;
    // Index loop: sequences started while resuming others join the list and wait for later frames.
    for (std::size_t i = 0, n = routines_.size(); i < n && i < routines_.size(); ++i) {
        Running& r = routines_[i];
        if (r.stopped) continue;
        if (!Active(r.owner)) {
            r.due += dt;
            continue;
        }
        if (r.sinceFrame >= time_.frameCount || r.due > now + kEpsilon) continue;
        Resume(i);
    }
    if (resumeDepth_ > 0) return;
    for (auto& r : routines_)
        if (r.stopped && r.handle) {
            r.handle.destroy();
            r.handle = {};
        }
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](const Running& r) { return !r.handle; }),
                    routines_.end());
}

void Scheduler::Clear() {
    calls_.clear();
    for (auto& r : routines_)
        if (r.handle) r.handle.destroy();
    routines_.clear();
    destroys_.clear();
}

}  // namespace engine
