#include "platform/animation/Animator.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/Behaviour.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/animation/AnimationSystem.hpp"
#include "platform/render/SpriteRenderer.hpp"

namespace engine {

namespace {
// A long frame hitch over a very short looping clip fires each pass's events,
// up to this many passes; the rest of the time is skipped.
constexpr int kMaxPassesPerUpdate = 16;
}  // namespace

// Called every frame for every animator: the checks are inline, the work is not.
inline void Animator::FireEvents(float after, float upTo, bool atStart) {
    // None of the clip's event times in reach (most frames, and always for a clip
    // with none): no look at each event.
    if (atStart ? firstEvent_ > 0 : (upTo < firstEvent_ || after >= lastEvent_)) return;
    FireDue(after, upTo, atStart);
}

inline void Animator::ShowFrame() {
    if (lastFrame_ < 0) return;  // the clip leaves the sprite alone
    const int index = frameDuration_ > 0 ? std::min(static_cast<int>(clipTime_ / frameDuration_), lastFrame_) : 0;
    if (index != frame_) Show(index);
}

void Animator::OnAttached() {
    if (auto* s = engine().GetSubsystem<AnimationSystem>()) s->Register(*this);
}

void Animator::OnDetached() {
    if (auto* s = engine().GetSubsystem<AnimationSystem>()) s->Unregister(*this);
}

std::uint32_t Animator::FindName(std::string_view name) const {
    if (lastName_ < triggerNames_.size() && triggerNames_[lastName_] == name) return lastName_;
    auto it = std::find(triggerNames_.begin(), triggerNames_.end(), name);
    return it == triggerNames_.end() ? kNoName : static_cast<std::uint32_t>(it - triggerNames_.begin());
}

std::vector<std::string> Animator::triggerHistory() const {
    std::vector<std::string> out;
    out.reserve(history_.size());
    for (std::uint32_t i : history_) out.push_back(triggerNames_[i]);
    return out;
}

void Animator::SetTrigger(std::string_view name) {
    std::uint32_t id = FindName(name);
    if (id == kNoName) {
        id = static_cast<std::uint32_t>(triggerNames_.size());
        triggerNames_.emplace_back(name);
        triggerSet_.push_back(0);
    }
    lastName_ = id;
    // Keep the history to its latest part.
    if (history_.size() >= 2 * kHistoryKept) history_.erase(history_.begin(), history_.end() - kHistoryKept);
    history_.push_back(id);
    if (!triggerSet_[id]) {
        triggerSet_[id] = 1;
        ++setCount_;
        settled_ = false;
    }
}

void Animator::ResetTrigger(std::string_view name) {
    if (setCount_ == 0) return;
    if (std::uint32_t id = FindName(name); id != kNoName && triggerSet_[id]) {
        triggerSet_[id] = 0;
        --setCount_;
        settled_ = false;
    }
}

bool Animator::IsTriggerSet(std::string_view name) const {
    if (setCount_ == 0) return false;
    const std::uint32_t id = FindName(name);
    return id != kNoName && triggerSet_[id];
}

void Animator::SetFloat(std::string_view name, float value) {
    if (auto it = floats_.find(name); it != floats_.end()) {
        if (it->second != value) settled_ = false;
        it->second = value;
    } else {
        floats_.emplace(std::string(name), value);
        settled_ = false;
    }
}

float Animator::GetFloat(std::string_view name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.f : it->second;
}

// Every frame for every animator: inline in Advance.
inline void Animator::Play(float dt) {
    if (dt <= 0) return;
    stateTime_ += dt;
    const float length = length_;
    if (!loops_) {
        if (ended_) return;
        const float next = std::min(clipTime_ + dt, std::max(length, 0.f));
        FireEvents(clipTime_, next, false);
        clipTime_ = next;
        ended_ = clipTime_ >= length;
        if (ended_) settled_ = false;
        ShowFrame();
        return;
    }
    float left = dt;
    for (int pass = 0; clipTime_ + left >= length; ++pass) {
        FireEvents(clipTime_, length, false);
        left -= length - clipTime_;
        clipTime_ = 0;
        if (pass == kMaxPassesPerUpdate) left = std::fmod(left, length);
        FireEvents(0, 0, true);  // the next pass begins
    }
    FireEvents(clipTime_, clipTime_ + left, false);
    clipTime_ += left;
    ShowFrame();
}

// A new controller starts from its entry state.
void Animator::Restart() {
    playing_ = controller;
    state_.clear();
    clip_ = nullptr;
    candidatesByState_.clear();
}

void Animator::Advance(float dt) {
    if (playing_ != controller) Restart();
    if (!clip_) {  // none while nothing plays
        if (!playing_) return;
        Enter(playing_->entry);
        if (!clip_) return;
    }
    Play(dt * speed);
    if (!settled_) TakeTransition();
}

void Animator::Enter(const std::string& state) {
    auto it = playing_->states.find(state);
    if (it == playing_->states.end()) {
        std::string fault = "state " + state;
        if (std::find(reported_.begin(), reported_.end(), fault) == reported_.end()) {
            engine().log().Info("Animator of {}: controller {} has no state '{}'", gameObject().name, playing_->name,
                                state);
            reported_.push_back(std::move(fault));
        }
        return;
    }
    Enter(state, it->second);
}

void Animator::Enter(const std::string& state, const AnimationClip& clip) {
    state_ = state;
    clip_ = &clip;
    length_ = clip_->length();
    loops_ = clip.loop && !(length_ <= 0);
    lastFrame_ = static_cast<int>(clip.frames.size()) - 1;
    frameDuration_ = clip.frameDuration;
    FindEventSpan();
    FindCandidates();
    settled_ = false;
    clipTime_ = 0;
    stateTime_ = 0;
    ended_ = false;
    frame_ = -1;
    ShowFrame();
    FireEvents(0, 0, true);
}

bool Animator::Holds(const AnimatorTransition& t, Way& way) {
    switch (t.kind) {
        case AnimatorTransition::Trigger:
            if (setCount_ == 0) return false;
            if (way.trigger == kNoName && (way.trigger = FindName(t.parameter)) == kNoName) return false;  // never set
            return triggerSet_[way.trigger];
        case AnimatorTransition::AtEnd: return ended_;
        case AnimatorTransition::FloatGreater: return GetFloat(t.parameter) > t.threshold;
        case AnimatorTransition::FloatLess: return GetFloat(t.parameter) < t.threshold;
    }
    return false;
}

// The transitions that can leave the current state, in the controller's order:
// found the first time a state is entered instead of comparing state names every frame.
void Animator::FindCandidates() {
    for (candidates_ = 0; candidates_ < candidatesByState_.size(); ++candidates_)
        if (candidatesByState_[candidates_].first == clip_) return;
    std::vector<Way> found;
    const auto& all = playing_->transitions;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const AnimatorTransition& t = all[i];
        const bool any = t.from == "*";
        if (!any && t.from != state_) continue;
        if (any && t.to == state_ && t.kind != AnimatorTransition::Trigger) continue;
        found.push_back({i});
    }
    candidatesByState_.emplace_back(clip_, std::move(found));
}

bool Animator::TakeTransition() {
    for (Way& way : candidatesByState_[candidates_].second) {
        const AnimatorTransition& t = playing_->transitions[way.transition];
        if (!Holds(t, way)) continue;
        if (t.kind == AnimatorTransition::Trigger) {  // used up: Holds found it set
            triggerSet_[way.trigger] = 0;
            --setCount_;
        }
        if (!way.to)
            if (auto it = playing_->states.find(t.to); it != playing_->states.end()) way.to = &it->second;
        // Both refill candidates_ (and may move `way`): return before the loop goes on.
        if (way.to)
            Enter(t.to, *way.to);
        else
            Enter(t.to);  // tells of the missing state
        return true;
    }
    settled_ = true;
    return false;
}

bool Animator::CanCall() const {
    return isActiveAndEnabled() && !destroyRequested() && !gameObject().destroyRequested();
}

// The earliest and the latest time at which FireDue would find one of the clip's
// events (a time it cannot compare leaves nothing out).
void Animator::FindEventSpan() {
    firstEvent_ = std::numeric_limits<float>::infinity();
    lastEvent_ = -std::numeric_limits<float>::infinity();
    for (const AnimationEvent& e : clip_->events) {
        const float t = std::clamp(e.time, 0.f, length_);
        if (std::isnan(t)) {
            firstEvent_ = -std::numeric_limits<float>::infinity();
            lastEvent_ = std::numeric_limits<float>::infinity();
            return;
        }
        firstEvent_ = std::min(firstEvent_, t);
        lastEvent_ = std::max(lastEvent_, t);
    }
}

// Calls the events in (after, upTo] of the current pass, or those at time 0 when a
// pass starts, in time order, on every behaviour of this object that has the method.
void Animator::FireDue(float after, float upTo, bool atStart) {
    const float length = length_;
    auto isDue = [&](const AnimationEvent& e) {
        const float t = std::clamp(e.time, 0.f, length);
        return atStart ? t <= 0 : (t > after && t <= upTo);
    };
    const auto& events = clip_->events;
    if (std::none_of(events.begin(), events.end(), isDue)) return;  // most frames
    std::vector<const AnimationEvent*> due;
    for (const AnimationEvent& e : events)
        if (isDue(e)) due.push_back(&e);
    std::stable_sort(due.begin(), due.end(), [](auto* a, auto* b) { return a->time < b->time; });
    for (const AnimationEvent* e : due) {
        if (!CanCall()) return;
        bool answered = false;
        for (Behaviour* b : gameObject().GetComponents<Behaviour>())
            if (b->created() && b->enabled() && b->HasMethod(e->method)) {
                b->CallMethod(e->method);
                answered = true;
            }
        if (answered) continue;
        std::string fault = "event " + e->method;
        if (std::find(reported_.begin(), reported_.end(), fault) == reported_.end()) {
            engine().log().Info("Animation event {} of {} found no behaviour on {} to call", e->method, clip_->name,
                                gameObject().name);
            reported_.push_back(std::move(fault));
        }
    }
}

void Animator::Show(int index) {
    frame_ = index;
    if (auto* r = gameObject().GetComponent<SpriteRenderer>()) r->sprite = clip_->frames[static_cast<std::size_t>(index)];
}

}  // namespace engine
