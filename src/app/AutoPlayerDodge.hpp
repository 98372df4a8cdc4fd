#pragma once
#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

namespace app {

// The bot's look ahead at pineapples. For a way to walk (each of x and y -1, 0 or 1)
// it plays the next `ahead` seconds in steps of 1/30 s: the lifeguard walks that way,
// kept to the beach, and each pineapple flies on, a homing one turning after him
// until its homing is up; a pineapple counts once, at the first step it is inside
// the hit box round him. The way asked for is kept unless another meets fewer.
//
// A pineapple past its homing is not flown beside a walk it cannot meet: along each
// axis a walk and such a flight only go one way (the same step added each time,
// rounded, never goes back), so each covers the range from its first step to its
// last, and if those ranges stay a hit box's half size apart along x or y, no step
// of the two comes closer (rounding keeps order, so the bound holds for the rounded
// differences the plain walk compares). Every other pair is played step by step, so
// the answer is the plain walk's (every fruit beside every way) to the bit.
class AutoPlayerDodge {
public:
    struct Reach {
        float pineappleSpeed;  // m/s
        float ahead;           // s looked ahead
        float walkSpeed;       // m/s, the lifeguard's
        glm::vec2 hitBox;      // half sizes of what a pineapple hits, round the lifeguard
        float hitBoxDrop;      // its centre below the lifeguard's
    };
    struct Fruit {
        glm::vec2 at, dir;
        float homing;  // seconds of homing left
    };
    static constexpr float kStep = 1.f / 30;

    // The way to walk instead of `asked`, or none: keep to it (no way meets fewer).
    std::optional<glm::vec2> Way(const Reach& reach, glm::vec2 me, glm::vec2 asked, const std::vector<Fruit>& fruit);

private:
    struct Range {
        bool known = false;
        float low = 0, high = 0;
    };
    int Hits(glm::vec2 way, int enough);
    glm::vec2 Centre(glm::vec2 body) const { return body - glm::vec2(0.f, reach_.hitBoxDrop); }
    bool InBox(glm::vec2 at, glm::vec2 body) const {
        const glm::vec2 d = at - Centre(body);
        return std::fabs(d.x) < reach_.hitBox.x && std::fabs(d.y) < reach_.hitBox.y;
    }
    bool Meets(Fruit f, glm::vec2 way, bool homes) const;
    // Along one axis the walk is the same whatever the way does along the other.
    const Range& WalkRange(int axis, float way);

    Reach reach_{};
    glm::vec2 me_{0.f};
    const std::vector<Fruit>* fruit_ = nullptr;
    float stepsFor_ = -1;  // the look ahead that `steps_` was counted for
    int steps_ = 0;
    std::array<std::array<Range, 3>, 2> walks_;  // where the hit box's centre goes, by axis and way + 1
    std::vector<std::array<Range, 2>> flights_;  // by fruit and axis; not known for one that homes
};

}  // namespace app
