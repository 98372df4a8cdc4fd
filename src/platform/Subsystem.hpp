#pragma once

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

}  // namespace engine
