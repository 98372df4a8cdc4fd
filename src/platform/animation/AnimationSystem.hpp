#pragma once
#include <vector>

#include "platform/Subsystem.hpp"

namespace engine {

class Animator;

// Advances every animator that is switched on, in the frame's animation phase:
// scaled ones by the scaled time (so they stand still at time scale 0), unscaled
// ones by real time. An update with no time passing changes nothing.
// Animators register themselves when attached; one added during the phase starts
// in the next frame.
class AnimationSystem : public Subsystem {
public:
    void Animation(float scaledDt, float unscaledDt) override;
    void Register(Animator& a) { animators_.push_back(&a); }
    void Unregister(Animator& a);
    std::size_t count() const { return animators_.size(); }
    // Every registered animator, in registration order (nulls only during the phase).
    const std::vector<Animator*>& animators() const { return animators_; }

private:
    std::vector<Animator*> animators_;
    bool iterating_ = false;
    bool holes_ = false;
};

}  // namespace engine
