#pragma once
#include <array>
#include <map>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/Subsystem.hpp"
#include "platform/input/Input.hpp"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace app {

// A bot that plays through the same input a player has: it looks at the
// scene (positions and tags, as a player looks at the screen) and holds or
// taps keys. It never calls the game's behaviours. It looks once a frame is
// over, so its keys reach the next frame, a frame late, as a player's would.
class AutoPlayer : public engine::Subsystem {
public:
    struct Tuning {
        float alignX = 0.35f;         // close enough under a swimmer to throw
        float throwEvery = 0.6f;      // seconds between lifebuoys at one swimmer
        float bananaRange = 4.5f;     // throw bananas at threats this close
        float bananaEvery = 0.35f;
        float jumpRange = 1.1f;       // jump over what gets this close
        float preferredY = 0.3f;      // stand near the water line
        float eggDodgeX = 4.f;        // step off the line of an egg flying at him this close across
        float eggJumpX = 2.3f;        // and jump it this close
    };

    AutoPlayer(engine::Engine& engine, engine::Input& input) : engine_(engine), input_(input) {}
    void Draw() override;  // looks at the frame just finished; its keys reach the next one
    Tuning tuning;

private:
    void Hold(engine::Key key, bool down);
    void Tap(engine::Key key);
    void JumpEggs(glm::vec2 me);
    std::optional<glm::vec2> NearestWithTags(glm::vec2 from, const std::vector<const char*>& tags, float* distance) const;

    engine::Engine& engine_;
    engine::Input& input_;
    std::array<bool, static_cast<std::size_t>(engine::Key::Count)> held_{};
    std::vector<engine::Key> releaseNext_;
    double lastLifebuoy_ = -10, lastBanana_ = -10;
    bool facingLeft_ = false;
    std::map<long, float> eggX_;  // where each egg was last frame, to tell where it flies
};

}  // namespace app
