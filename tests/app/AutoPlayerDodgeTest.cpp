/*
 * Checks the direction AutoPlayerDodge::Way picks against a direct simulation of the same
 * question, PlainWay. Both get the same reach, position, asked direction and fruit, and must
 * return the same optional, where nullopt means keep walking as asked. Hand-made fields come
 * first, some with an expected outcome of their own, then 3000 generated ones. A change to the
 * stepping, the clamping or the tie order on one side has to be made on the other too.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <random>
#include <vector>

#include "app/AutoPlayerDodge.hpp"

using app::AutoPlayerDodge;

namespace {

using Fruit = AutoPlayerDodge::Fruit;

// The plain form: every fruit flown step by step beside the lifeguard for every way.
std::optional<glm::vec2> PlainWay(const AutoPlayerDodge::Reach& r, glm::vec2 me, glm::vec2 asked,
                                  const std::vector<Fruit>& fruit) {
    constexpr float kStep = AutoPlayerDodge::kStep;
    // Counts the fruit that would hit while walking one way, giving up once the count reaches
    // enough, since such a way can no longer win. Each fruit is taken by value because homing
    // rewrites its direction and position, and the next way must start from the originals.
    auto hits = [&](glm::vec2 way, int enough) {
        int n = 0;
        for (Fruit f : fruit) {
            if (n >= enough) break;
            glm::vec2 body = me;
            for (float t = 0; t < r.ahead; t += kStep) {
                // The way is not normalised, so a diagonal covers about 1.41 times the distance of
                // a straight one.
                body += way * r.walkSpeed * kStep;
                body = glm::clamp(body, glm::vec2(-6.f, 0.f), glm::vec2(6.f, 3.f));
                // The steering aims at the body after its move. Without the inequality test,
                // normalising a zero vector would give NaN, every later comparison would be false
                // and the fruit would never count as a hit.
                if (t < f.homing && body != f.at) f.dir = glm::normalize(body - f.at);
                f.at += f.dir * r.pineappleSpeed * kStep;
                // The box is centred below the body: with kGame and the body at y 0.3 the centre
                // is 0.14, so the box spans -1.16 to 1.44. The strict comparisons make touching an
                // edge a miss.
                const glm::vec2 d = glm::abs(f.at - (body - glm::vec2(0.f, r.hitBoxDrop)));
                if (d.x < r.hitBox.x && d.y < r.hitBox.y) {
                    ++n;
                    break;
                }
            }
        }
        return n;
    };
    // The limit is the number of fruit, so the asked way gets its full count; with no fruit that
    // is 0 and the way is kept.
    int best = hits(asked, static_cast<int>(fruit.size()));
    if (best == 0) return std::nullopt;
    std::optional<glm::vec2> way;
    for (float x : {-1.f, 0.f, 1.f})
        for (float y : {-1.f, 0.f, 1.f}) {
            if (glm::vec2(x, y) == asked) continue;
            const int n = hits({x, y}, best);
            // Only a strictly lower count replaces the best, so among equals the first in loop
            // order wins, x before y and -1 first. Standing still is a candidate too, and differs
            // from nullopt.
            if (n < best) {
                best = n;
                way = glm::vec2(x, y);
            }
        }
    return way;
}

constexpr AutoPlayerDodge::Reach kGame{4.f, 1.f, 3.f, {0.85f, 1.3f}, 0.16f};
// Binary fractions, so the box edges come out without rounding: from y 0.5 the top is 0.5 - 0.25 +
// 1.25 = 1.5.
constexpr AutoPlayerDodge::Reach kEdges{4.f, 1.f, 3.f, {0.75f, 1.25f}, 0.25f};

glm::vec2 Towards(glm::vec2 from, glm::vec2 to) { return glm::normalize(to - from); }

// One dodge kept over all the fields, as the bot keeps it from frame to frame: what one
// look works out once must not leak into the next.
TEST(AutoPlayerDodgeTest, ChoosesTheWayThePlainFormChooses) {
    struct Field {
        const char* what;
        AutoPlayerDodge::Reach reach;
        glm::vec2 me, asked;
        std::vector<Fruit> fruit;
        // These two flags guard against a mistake shared by both forms; with neither set, only
        // their agreement is checked.
        bool keeps = false;  // plainly no way meets fewer than the one asked for
        bool steps = false;  // plainly another way does
    };
    const glm::vec2 me{0.f, 0.3f}, edgeMe{0.f, 0.5f};
    const std::vector<Field> fields{
        {"one from below, past homing: steps aside", kGame, me, {0, 0}, {{{0.f, -3.f}, {0.f, 1.f}, 0.f}}, false, true},
        {"one flying away: keeps the way", kGame, me, {1, 0}, {{{0.f, -2.f}, {0.f, -1.f}, 0.f}}, true},
        {"one homing, near: turns after every way", kGame, me, {0, 0}, {{{1.f, -1.f}, {0.f, 1.f}, 0.5f}}},
        {"homing runs out half way", kGame, me, {-1, 0}, {{{-2.f, -2.f}, Towards({-2, -2}, me), 0.2f}}},
        {"a homing one on the lifeguard's very spot", kGame, me, {0, 0}, {{me, {1.f, 0.f}, 0.3f}}},
        {"walking into one that falls ahead", kGame, me, {1, 0}, {{{2.5f, 5.f}, {0.f, -1.f}, 0.f}}, false, true},
        {"held at the beach's corner", kGame, {-5.9f, 0.05f}, {-1, -1},
         {{{-5.f, -2.f}, Towards({-5, -2}, {-5.9f, 0}), 0.f}, {{-3.f, 1.f}, {-1.f, 0.f}, 0.f}}},
        {"held at the top", kGame, {2.f, 2.95f}, {0, 1}, {{{2.f, 0.f}, {0.f, 1.f}, 0.f}}},
        {"three at once, mixed", kGame, me, {1, 0},
         {{{2.f, -2.f}, Towards({2, -2}, me), 0.f},
          {{-2.f, -2.f}, Towards({-2, -2}, me), 0.4f},
          {{0.f, 3.f}, {0.f, -1.f}, 0.f}}},
        // Past the lifeguard standing still, on the hit box's edge and a hair inside (the
        // sums are exact here: centre at 0.25, half sizes 0.75 and 1.25).
        {"up the box's side: misses", kEdges, edgeMe, {0, 0}, {{{0.75f, -3.f}, {0.f, 1.f}, 0.f}}, true},
        {"a hair inside its side", kEdges, edgeMe, {0, 0},
         {{{std::nextafter(0.75f, 0.f), -3.f}, {0.f, 1.f}, 0.f}}, false, true},
        {"across its top edge: misses", kEdges, edgeMe, {0, 0}, {{{-3.f, 1.5f}, {1.f, 0.f}, 0.f}}, true},
        {"a hair under its top", kEdges, edgeMe, {0, 0},
         {{{-3.f, std::nextafter(1.5f, 0.f)}, {1.f, 0.f}, 0.f}}, false, true},
        {"a shorter look sees it too late", {4.f, 0.25f, 3.f, {0.85f, 1.3f}, 0.16f}, me, {0, 0},
         {{{0.f, -3.f}, {0.f, 1.f}, 0.f}}, true},
    };
    AutoPlayerDodge dodge;
    for (const Field& f : fields) {
        SCOPED_TRACE(f.what);
        const auto got = dodge.Way(f.reach, f.me, f.asked, f.fruit);
        EXPECT_EQ(got, PlainWay(f.reach, f.me, f.asked, f.fruit));
        if (f.keeps) {
            EXPECT_EQ(got, std::nullopt);
        }
        if (f.steps) {
            EXPECT_TRUE(got.has_value());
        }
    }

    // Many fields about the lifeguard, most aimed at him, some homing.
    std::mt19937 random(27);
    std::uniform_real_distribution<float> x(-6.5f, 6.5f), y(-4.f, 4.f), homing(-0.2f, 0.6f), aim(-0.6f, 0.6f);
    std::uniform_int_distribution<int> count(1, 5), step(-1, 1);
    int stepped = 0;
    for (int i = 0; i < 3000; ++i) {
        SCOPED_TRACE(i);
        // Clamping a wider range puts many positions exactly on the beach's edges, about half of
        // them at y 0.
        const glm::vec2 at{glm::clamp(x(random), -6.f, 6.f), glm::clamp(y(random), 0.f, 3.f)};
        const glm::vec2 asked(static_cast<float>(step(random)), static_cast<float>(step(random)));
        std::vector<Fruit> fruit;
        for (int k = count(random); k > 0; --k) {
            const glm::vec2 from{at.x + x(random) * 0.5f, at.y + y(random)};
            const glm::vec2 to = at + glm::vec2(aim(random), aim(random));
            const glm::vec2 dir = from == to ? glm::vec2(0.f, 1.f) : Towards(from, to);
            // Negative draws become 0, so roughly a quarter of the fruit never home.
            fruit.push_back({from, dir, std::max(0.f, homing(random))});
        }
        const auto got = dodge.Way(kGame, at, asked, fruit);
        ASSERT_EQ(got, PlainWay(kGame, at, asked, fruit));
        stepped += got.has_value();
    }
    EXPECT_GT(stepped, 300);  // the fields make it choose, not only keep its way
}

}  // namespace
