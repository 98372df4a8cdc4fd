#include "app/AutoPlayerDodge.hpp"

#include <cmath>

namespace app {

namespace {
// Where the lifeguard may walk.
constexpr glm::vec2 kBeachLow{-6.f, 0.f}, kBeachHigh{6.f, 3.f};

// Whether every difference between a value in one range and one in the other is at
// least `half` away from zero.
bool Apart(float aLow, float aHigh, float bLow, float bHigh, float half) {
    return aLow - bHigh >= half || aHigh - bLow <= -half;
}
}  // namespace

const AutoPlayerDodge::Range& AutoPlayerDodge::WalkRange(int axis, float way) {
    Range& r = walks_[axis][static_cast<std::size_t>(way + 1)];
    if (r.known) return r;
    // The walk's own sums, on one axis: glm's are done axis by axis.
    const float step = way * reach_.walkSpeed * kStep, drop = axis == 0 ? 0.f : reach_.hitBoxDrop;
    const float low = kBeachLow[axis], high = kBeachHigh[axis];
    float body = glm::clamp(me_[axis] + step, low, high);
    const float first = body;
    // Standing still along the axis, or held at the beach's edge, it moves no more.
    const float edge = step > 0 ? high : low;
    for (int i = 1; i < steps_ && step != 0 && body != edge; ++i) body = glm::clamp(body + step, low, high);
    r = {true, glm::min(first - drop, body - drop), glm::max(first - drop, body - drop)};
    return r;
}

// Whether the fruit comes into the hit box at some step of the walk this way.
bool AutoPlayerDodge::Meets(Fruit f, glm::vec2 way, bool homes) const {
    const glm::vec2 walk = way * reach_.walkSpeed * kStep;
    glm::vec2 body = me_;
    if (!homes) {
        const glm::vec2 fly = f.dir * reach_.pineappleSpeed * kStep;
        for (int i = 0; i < steps_; ++i) {
            body = glm::clamp(body + walk, kBeachLow, kBeachHigh);
            f.at += fly;
            if (InBox(f.at, body)) return true;
        }
        return false;
    }
    float t = 0;
    for (int i = 0; i < steps_; ++i, t += kStep) {
        body = glm::clamp(body + walk, kBeachLow, kBeachHigh);
        if (t < f.homing && body != f.at) f.dir = glm::normalize(body - f.at);
        f.at += f.dir * reach_.pineappleSpeed * kStep;
        if (InBox(f.at, body)) return true;
    }
    return false;
}

// Counts the fruit that would hit, up to `enough`: past that the way cannot win.
int AutoPlayerDodge::Hits(glm::vec2 way, int enough) {
    int n = 0;
    for (std::size_t k = 0; k < fruit_->size() && n < enough; ++k) {
        const auto& flight = flights_[k];
        if (flight[0].known) {
            const Range &x = WalkRange(0, way.x), &y = WalkRange(1, way.y);
            if (Apart(flight[0].low, flight[0].high, x.low, x.high, reach_.hitBox.x) ||
                Apart(flight[1].low, flight[1].high, y.low, y.high, reach_.hitBox.y))
                continue;
        }
        if (Meets((*fruit_)[k], way, !flight[0].known)) ++n;
    }
    return n;
}

std::optional<glm::vec2> AutoPlayerDodge::Way(const Reach& reach, glm::vec2 me, glm::vec2 asked,
                                              const std::vector<Fruit>& fruit) {
    reach_ = reach;
    me_ = me;
    fruit_ = &fruit;
    if (reach.ahead != stepsFor_) {
        stepsFor_ = reach.ahead;
        steps_ = 0;
        for (float t = 0; t < reach.ahead; t += kStep) ++steps_;
    }
    for (auto& axis : walks_)
        for (Range& r : axis) r.known = false;
    flights_.resize(fruit.size());
    for (std::size_t k = 0; k < fruit.size(); ++k) {
        const Fruit& f = fruit[k];
        auto& flight = flights_[k];
        // One that homes in any step (the first step's time is 0) flies as the way has it.
        flight[0].known = steps_ > 0 && !(0.f < f.homing);
        if (!flight[0].known) continue;
        const glm::vec2 step = f.dir * reach.pineappleSpeed * kStep;
        glm::vec2 at = f.at + step;
        const glm::vec2 first = at;
        for (int i = 1; i < steps_; ++i) at += step;
        for (int axis : {0, 1}) flight[axis] = {true, glm::min(first[axis], at[axis]), glm::max(first[axis], at[axis])};
    }

    int best = Hits(asked, static_cast<int>(fruit.size()));
    if (best == 0) return std::nullopt;
    std::optional<glm::vec2> way;
    for (float x : {-1.f, 0.f, 1.f})
        for (float y : {-1.f, 0.f, 1.f}) {
            if (glm::vec2(x, y) == asked) continue;  // counted already
            const int n = Hits({x, y}, best);
            if (n < best) {
                best = n;
                way = glm::vec2(x, y);
            }
        }
    return way;
}

}  // namespace app
