#pragma once
#include "platform/Subsystem.hpp"

namespace engine {
class Engine;
}

namespace content {

// Watches the run from outside after every frame, for the headless run's line:
// lives lost, whether the run reached game over, and the extremes the counters
// reached. Game logic never reads it.
class RunWatch : public engine::Subsystem {
public:
    int livesLost = 0;
    bool ended = false;
    int lowestScore = 0, lowestSaved = 0;
    int lowestVida = 3, highestVida = 3;
    int lowestSalud = 10, highestSalud = 10;

    void Draw() override;  // the frame's last phase: everything of the frame has happened
    void SceneUnloaded() override { *this = RunWatch(); }

private:
    bool seen_ = false;
    int lastVida_ = 0;
};

}  // namespace content
