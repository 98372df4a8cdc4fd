#pragma once

namespace engine {

// The clocks a behaviour reads. `deltaTime` is scaled by `timeScale`; inside a
// physics step it is the fixed step.
struct Time {
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    double time = 0;            // scaled game time since the engine started
    double unscaledTime = 0;
    float fixedDeltaTime = 1.f / 50.f;
    int maxPhysicsStepsPerFrame = 8;
    long frameCount = 0;
    bool inPhysicsStep = false;
};

}  // namespace engine
