/*
 * Keeps the list of registered animators and advances the active ones, leaving a null in place of
 * one removed mid-loop so that the other indices stay valid.
 */
#include "platform/animation/AnimationSystem.hpp"

#include <algorithm>

#include "platform/GameObject.hpp"
#include "platform/animation/Animator.hpp"

namespace engine {

void AnimationSystem::Unregister(Animator& a) {
    auto it = std::find(animators_.begin(), animators_.end(), &a);
    if (it == animators_.end()) return;
    if (iterating_) {
        *it = nullptr;  // the loop skips it; compacted when the loop ends
        holes_ = true;
    } else {
        animators_.erase(it);
    }
}

void AnimationSystem::Animation(float scaledDt, float unscaledDt) {
    iterating_ = true;
    // The count is fixed up front and entries are read by index, because animators registered
    // during Advance can make the vector reallocate.
    for (std::size_t i = 0, n = animators_.size(); i < n; ++i) {
        Animator* a = animators_[i];
        if (!a || !a->isActiveAndEnabled() || a->gameObject().destroyRequested()) continue;
        const float dt = a->unscaledTime ? unscaledDt : scaledDt;
        if (dt > 0) a->Advance(dt);
    }
    iterating_ = false;
    if (holes_) {
        std::erase(animators_, nullptr);
        holes_ = false;
    }
}

}  // namespace engine
