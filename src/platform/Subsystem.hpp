#pragma once
#include <type_traits>

namespace engine {

class Engine;

// A part of the engine with its own place in the frame (input, physics,
// navigation, animation, sound, drawing). The engine calls each phase on every
// subsystem in the order they were added.
class Subsystem {
public:
    virtual ~Subsystem() = default;
    virtual void BeginFrame() {}                  // input
    virtual void PhysicsStep(float /*dt*/) {}     // after the behaviours' physics steps
    virtual void Navigation(float /*dt*/) {}
    virtual void Animation(float /*scaledDt*/, float /*unscaledDt*/) {}
    virtual void Draw() {}
    virtual void SceneUnloaded() {}               // every object of the old scene is gone
    virtual void SceneLoaded() {}                 // the new scene's objects exist
};

// Which of the frame's phases a subsystem of type T has: those its class (or a
// base below Subsystem) overrides. Assumed so when that cannot be seen from here.
// The engine calls each phase only on the subsystems that have it: the others' hooks are empty.
template <class T>
struct PhasesOf {
    static constexpr bool beginFrame = [] {
        if constexpr (requires { &T::BeginFrame; })
            return !std::is_same_v<decltype(&T::BeginFrame), void (Subsystem::*)()>;
        else
            return true;
    }();
    static constexpr bool physicsStep = [] {
        if constexpr (requires { &T::PhysicsStep; })
            return !std::is_same_v<decltype(&T::PhysicsStep), void (Subsystem::*)(float)>;
        else
            return true;
    }();
    static constexpr bool navigation = [] {
        if constexpr (requires { &T::Navigation; })
            return !std::is_same_v<decltype(&T::Navigation), void (Subsystem::*)(float)>;
        else
            return true;
    }();
    static constexpr bool animation = [] {
        if constexpr (requires { &T::Animation; })
            return !std::is_same_v<decltype(&T::Animation), void (Subsystem::*)(float, float)>;
        else
            return true;
    }();
    static constexpr bool draw = [] {
        if constexpr (requires { &T::Draw; })
            return !std::is_same_v<decltype(&T::Draw), void (Subsystem::*)()>;
        else
            return true;
    }();
};

}  // namespace engine
