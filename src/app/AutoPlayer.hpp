#pragma once
#include <array>
#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "app/AutoPlayerDodge.hpp"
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
        // How a banana flies, as a player learns it: from the hand, 0.6 m ahead and
        // 0.3 m up, at 6 m/s and 40 degrees above the horizontal, falling at 9.61 m/s².
        glm::vec2 bananaHand{0.6f, 0.3f};
        float bananaSpeed = 6.f;
        float bananaElevation = 40.f;
        float gravity = 9.61f;
        float monkeyAim = 0.3f;       // throw when a banana would come down this close to a monkey
        float bananaSandFrom = 0.7f;  // standing higher up the beach, a banana drops on the sand
        // How a pineapple flies: 4 m/s, after the lifeguard for its first 0.5 s. The
        // bot looks this far ahead (s) for the way to walk that meets the fewest.
        float pineappleSpeed = 4.f;
        float pineappleHoming = 0.5f;
        float dodgeAhead = 1.f;
        float walkSpeed = 3.f;
        glm::vec2 hitBox{0.85f, 1.3f};   // half sizes of what a pineapple hits, round the lifeguard
        float hitBoxDrop = 0.16f;        // its centre below the lifeguard's
        float pickupRange = 1.5f;     // walk to a power-up this close
        int helicopterSwimmers = 3;   // call the helicopter (H) with this many in the water
        float monsterY = 2.8f;        // with a monster about: above its arms' reach
        float monsterAlignX = 1.2f;   // close enough over the monster to drop a lifebuoy on it
    };

    // The kinds of things it looks for, each by its tag.
    enum Kind : std::size_t { kMonster, kSwimmer, kShark, kConch, kTurtle, kMiniMonster, kPickup, kEgg, kMonkey, kFruit, kKinds };

    AutoPlayer(engine::Engine& engine, engine::Input& input) : engine_(engine), input_(input) {}
    void Draw() override;  // looks at the frame just finished; its keys reach the next one
    Tuning tuning;

private:
    void Hold(engine::Key key, bool down);
    void Tap(engine::Key key);
    void JumpEggs(glm::vec2 me);
    void Face(bool left);

    // What the bot sees, gathered once a frame: for each kind it looks for, the
    // live objects of its tag in the scene's order, with where they stand, and the
    // one nearest the lifeguard (the first of the nearest, in that order).
    struct Sighting {
        engine::GameObject* object;
        long id;
        glm::vec2 at;
    };
    struct Closest {
        std::optional<glm::vec2> at;
        float distance = 0;
    };
    void Look(glm::vec2 me);
    // The nearest of these kinds to the lifeguard, the kinds taken in this order.
    std::optional<glm::vec2> Nearest(std::initializer_list<Kind> kinds, float* distance) const;

    // Boats: where the bot would stand to bring a banana down on a monkey, and the
    // way to step to get out of a pineapple's line.
    struct MonkeyShot {
        float standX;     // where a throw from now would hit, nearest to the bot
        float error;      // how far the banana would come down from it, thrown from here
        bool left;        // which way that throw goes
    };
    std::optional<MonkeyShot> AimAtMonkeys(glm::vec2 me) const;
    std::optional<glm::vec2> DodgePineapples(glm::vec2 me, glm::vec2 wanted, double now);
    void Watch(double now);   // positions of monkeys and pineapples, for their speeds

    engine::Engine& engine_;
    engine::Input& input_;
    std::array<bool, static_cast<std::size_t>(engine::Key::Count)> held_{};
    std::vector<engine::Key> releaseNext_;
    double lastLifebuoy_ = -10, lastBanana_ = -10, lastHelicopter_ = -10;
    bool facingLeft_ = false;
    std::array<std::vector<Sighting>, kKinds> sights_;
    std::array<Closest, kKinds> closest_{};
    std::array<const std::vector<engine::GameObject*>*, kKinds> tagLists_{};  // the scene's, for its life
    std::vector<std::pair<long, float>> eggX_, eggXNext_;  // where each egg was last frame, to tell where it flies
    struct Seen {
        long id;
        glm::vec2 at, speed;
        double since;     // first seen
        bool fruit;       // a pineapple (else a monkey)
    };
    std::vector<Seen> seen_, seenNext_;  // monkeys and pineapples, last frame (and this one, being made)
    std::vector<AutoPlayerDodge::Fruit> fruit_;
    AutoPlayerDodge dodge_;
    double seenAt_ = -1;
};

}  // namespace app
