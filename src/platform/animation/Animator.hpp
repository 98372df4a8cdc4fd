#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.hpp"
#include "platform/render/Sprite.hpp"

namespace engine {

// Clips and controllers are data, made in src/content, and not changed once an
// animator plays them.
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
//
// Each update (see AnimationSystem) first enters the entry state if there is none
// yet, then plays the current clip for the elapsed time: it shows the frame due and
// fires the events whose time was passed, then takes the first transition, in the
// controller's order, whose condition holds. Entering a state starts its clip at 0
// and fires its events at time 0 at once. Looping clips fire their events again on
// each pass. At most one transition is taken per update.
//
// Triggers: a trigger fires at most one transition and is used up by it. A trigger
// that no transition of the current state wants stays set until one does or it is
// reset (ResetTrigger), so a trigger set a little early is not lost.
// "*" as `from` matches every state; such a transition never re-enters the state it
// is in, except on a trigger (a second hit restarts the hurt clip). AtEnd holds once
// a clip that does not loop has played to its end.
class Animator : public Component {
public:
    AnimatorControllerRef controller;
    bool unscaledTime = false;   // update in unscaled time (runs through a pause)
    float speed = 1.f;

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;

    const std::string& currentState() const { return state_; }
    float stateTime() const { return stateTime_; }
    // The triggers set, in order, at least the latest kHistoryKept of them (tests read it).
    static constexpr std::size_t kHistoryKept = 1024;
    std::vector<std::string> triggerHistory() const;

    void Advance(float dt);      // the animation subsystem calls it once a frame

protected:
    void OnAttached() override;
    void OnDetached() override;

private:
    void Restart();
    void Enter(const std::string& state);
    void Enter(const std::string& state, const AnimationClip& clip);
    void Play(float dt);
    bool TakeTransition();
    void FindCandidates();
    struct Way;
    bool Holds(const AnimatorTransition& t, Way& way);
    void FireEvents(float after, float upTo, bool includeStart);
    void FireDue(float after, float upTo, bool includeStart);
    void FindEventSpan();
    void ShowFrame();
    void Show(int index);
    bool CanCall() const;

    std::string state_;
    float stateTime_ = 0;
    std::map<std::string, float, std::less<>> floats_;
    // Some behaviours set a trigger every frame: each name ever set is kept once,
    // and the set flags and the history refer to it by index, so a set copies no text.
    std::vector<std::string> triggerNames_;
    std::vector<char> triggerSet_;           // per name: set and not used up yet
    std::size_t setCount_ = 0;               // how many are set (none, nearly always)
    std::vector<std::uint32_t> history_;     // indices into triggerNames_
    std::uint32_t lastName_ = 0;             // the name the last look found, looked at first
    static constexpr std::uint32_t kNoName = ~std::uint32_t{0};
    std::uint32_t FindName(std::string_view name) const;  // kNoName: never set

    AnimatorControllerRef playing_;          // the controller state_ belongs to
    const AnimationClip* clip_ = nullptr;
    // Of clip_, asked every frame: its length, whether it plays round, its last
    // frame's index (-1: no frames) and its frame duration.
    float length_ = 0;
    bool loops_ = false;
    int lastFrame_ = -1;
    float frameDuration_ = 0;
    float firstEvent_ = 0, lastEvent_ = 0;   // the span of the clip's event times (see FindEventSpan)
    // The indices of the transitions that can leave each state entered so far (its
    // clip tells it), kept for the controller playing_; candidates_ is state_'s.
    struct Way {
        std::size_t transition;                // its index in the controller
        std::uint32_t trigger = kNoName;       // its trigger's name, once one was set here
        const AnimationClip* to = nullptr;     // the state it enters, once looked up
    };
    std::vector<std::pair<const AnimationClip*, std::vector<Way>>> candidatesByState_;
    std::size_t candidates_ = 0;             // index into candidatesByState_
    // No transition held at the last look, and nothing the conditions read (state,
    // triggers, floats, the clip's end) changed since: the look can be skipped.
    bool settled_ = false;
    float clipTime_ = 0;                     // seconds into the current pass of the clip
    bool ended_ = false;                     // a clip that does not loop reached its end
    int frame_ = -1;                         // the frame shown, -1 before the first
    std::vector<std::string> reported_;      // faults of the data already logged, once each
};

}  // namespace engine
