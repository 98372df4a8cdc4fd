#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.hpp"
#include "platform/render/Sprite.hpp"

namespace engine {

// Clips and controllers are data, made in src/content.
struct AnimationEvent {
    float time = 0;           // seconds into the clip
    std::string method;       // a public method of a behaviour on the same object
};

struct AnimationClip {
    std::string name;
    std::vector<SpriteRef> frames;  // empty: the clip leaves the sprite alone
    float frameDuration = 0.1f;
    bool loop = true;
    std::vector<AnimationEvent> events;
    float length() const { return frames.empty() ? frameDuration : frameDuration * frames.size(); }
};

struct AnimatorTransition {
    enum Kind { Trigger, AtEnd, FloatGreater, FloatLess } kind = Trigger;
    std::string from;         // state name; "*" means any state
    std::string to;
    std::string parameter;    // trigger or real-number parameter
    float threshold = 0;
};

struct AnimatorController {
    std::string name;
    std::map<std::string, AnimationClip> states;  // state name -> clip
    std::string entry;
    std::vector<AnimatorTransition> transitions;
};

using AnimatorControllerRef = std::shared_ptr<const AnimatorController>;

// Plays a controller's state machine on its object's sprite renderer.
class Animator : public Component {
public:
    AnimatorControllerRef controller;
    bool unscaledTime = false;   // update in unscaled time (runs through a pause)
    float speed = 1.f;

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;

    const std::string& currentState() const { return state_; }
    float stateTime() const { return stateTime_; }
    // Every trigger ever set, in order (tests read it).
    const std::vector<std::string>& triggerHistory() const { return history_; }

    void Advance(float dt);      // the animation subsystem calls it once a frame

private:
    void Enter(const std::string& state);
    std::string state_;
    float stateTime_ = 0;
    std::vector<std::string> triggers_;
    std::map<std::string, float, std::less<>> floats_;
    std::vector<std::string> history_;
};

}  // namespace engine
