#include "app/AutoPlayer.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/animation/AnimationSystem.hpp"
#include "platform/animation/Animator.hpp"

namespace app {

using engine::InputEvent;
using engine::Key;

namespace {
// The tag of each kind the bot looks for (AutoPlayer::Kind, in order). Items are the
// power-ups out of the bullfighter's bag; eggs, shots that bananas cannot stop: he jumps them.
constexpr std::array<const char*, AutoPlayer::kKinds> kTags{"catulu", "Nino",  "Tiburon", "Caracola", "Galapago",
                                                            "miniCatulu", "Item", "Huevo", "Mono", "Pina"};
// What bananas are for, and what hurts: everything that threatens swimmers or the lifeguard.
// Monkeys are shot from afar and pineapples dodged (below); boats cannot be hit.
constexpr std::initializer_list<AutoPlayer::Kind> kThreats{AutoPlayer::kShark, AutoPlayer::kConch, AutoPlayer::kTurtle,
                                                           AutoPlayer::kMonster, AutoPlayer::kMiniMonster};
// The lifeguard's body, from his position: what a shot flying level must pass.
constexpr float kBodyBelow = 1.4f, kBodyAbove = 0.8f;

// Whether a monster is winding up: one of its parts (an arm, the body), switched on,
// plays its throw. Through the few dozen animators rather than the monster's many parts.
bool WindingUp(engine::Engine& e, engine::GameObject& monster) {
    auto* animation = e.GetSubsystem<engine::AnimationSystem>();
    if (!animation) return false;
    for (const engine::Animator* a : animation->animators())
        if (a && std::string_view(a->currentState()) == "lanza" && !a->destroyRequested() &&
            a->gameObject().activeInHierarchy() &&
            a->transform().IsChildOf(monster.transform()))
            return true;
    return false;
}
}  // namespace

void AutoPlayer::Hold(Key key, bool down) {
    auto& h = held_[static_cast<std::size_t>(key)];
    if (h == down) return;
    h = down;
    input_.Feed({down ? InputEvent::KeyDown : InputEvent::KeyUp, key});
    // The lifeguard turns on the frame a facing key goes down.
    if (down && (key == Key::Left || key == Key::A)) facingLeft_ = true;
    if (down && (key == Key::Right || key == Key::D)) facingLeft_ = false;
}

// Turns with the arrow keys (A and D are also try-out keys on the creatures). A
// held arrow is let go now, to go down again, and turn, in the next frame.
void AutoPlayer::Face(bool left) {
    const Key key = left ? Key::Left : Key::Right;
    if (held_[static_cast<std::size_t>(key)])
        Hold(key, false);
    else
        Tap(key);
}

void AutoPlayer::Tap(Key key) {
    if (held_[static_cast<std::size_t>(key)]) return;
    Hold(key, true);
    releaseNext_.push_back(key);
}

// Once a frame, one walk of each tag's list in the scene's index (held, not looked
// up): the rest of the frame's looks read what it saw (nothing in the scene changes
// while the bot looks).
void AutoPlayer::Look(glm::vec2 me) {
    for (std::size_t k = 0; k < kKinds; ++k) {
        if (!tagLists_[k]) tagLists_[k] = &engine_.scene().KeptTag(kTags[k]);
        std::vector<Sighting>& seen = sights_[k];
        seen.clear();
        glm::vec2 nearest(0.f);
        float nearestD = std::numeric_limits<float>::max();
        engine::Scene::ForEachFindable(*tagLists_[k], [&](engine::GameObject& o) {
            const glm::vec2 at(o.transform().position());
            seen.push_back({&o, o.id(), at});
            if (const float d = glm::distance(at, me); d < nearestD) {
                nearestD = d;
                nearest = at;
            }
        });
        closest_[k] = {nearestD < std::numeric_limits<float>::max() ? std::optional(nearest) : std::nullopt, nearestD};
    }
}

// The first of the nearest over all the kinds is the first of the kinds' own nearest.
std::optional<glm::vec2> AutoPlayer::Nearest(std::initializer_list<Kind> kinds, float* distance) const {
    Closest best{std::nullopt, std::numeric_limits<float>::max()};
    for (Kind kind : kinds)
        if (closest_[kind].distance < best.distance) best = closest_[kind];
    if (distance) *distance = best.distance;
    return best.at;
}

void AutoPlayer::Draw() {
    for (Key k : releaseNext_) Hold(k, false);
    releaseNext_.clear();

    engine::GameObject* player = engine_.Find("Jugador");
    if (!player || engine_.time().timeScale == 0.f) {
        for (Key k : {Key::Left, Key::Right, Key::Up, Key::Down}) Hold(k, false);
        return;
    }
    const glm::vec2 me(player->transform().position());
    const double now = engine_.time().time;
    Look(me);
    Watch(now);

    // With a monster about, keep to the top of the beach, out of its arms' reach,
    // and drop lifebuoys onto it: it follows the lifeguard along the water.
    float monsterDistance = 0;
    auto monster = Nearest({kMonster}, &monsterDistance);
    bool windingUp = false;
    for (const Sighting& m : sights_[kMonster]) windingUp = windingUp || WindingUp(engine_, *m.object);
    const float rowY = monster ? tuning.monsterY : tuning.preferredY;

    // Walk under the swimmer nearest to the beach, else over the monster, else back to the middle.
    float swimmerDistance = 0;
    auto swimmer = Nearest({kSwimmer}, &swimmerDistance);
    glm::vec2 goal = swimmer ? glm::vec2(swimmer->x, rowY) : glm::vec2(monster ? monster->x : 0.f, rowY);
    // With nobody to save, line up a shot at a monkey.
    const auto shot = AimAtMonkeys(me);
    if (!swimmer && shot) goal.x = shot->standX;
    // A power-up that fell near comes first: walk onto it.
    float pickupDistance = 0;
    if (auto pickup = Nearest({kPickup}, &pickupDistance); pickup && pickupDistance < tuning.pickupRange)
        goal = *pickup;
    if (windingUp) goal.x = me.x;  // get up the beach first, straight up
    float dx = goal.x - me.x, dy = goal.y - me.y;
    if (auto away = DodgePineapples(me, {dx, dy}, now)) {
        dx = away->x;
        dy = away->y;
    }
    Hold(Key::Right, dx > tuning.alignX * 0.5f);
    Hold(Key::Left, dx < -tuning.alignX * 0.5f);
    Hold(Key::Up, dy > 0.2f);
    Hold(Key::Down, dy < -0.2f);

    const bool overSwimmer = swimmer && std::abs(dx) < tuning.alignX;
    const bool overMonster = monster && std::abs(monster->x - me.x) < tuning.monsterAlignX;
    if ((overSwimmer || overMonster) && now - lastLifebuoy_ >= tuning.throwEvery) {
        Tap(Key::X);
        lastLifebuoy_ = now;
    }

    // Bananas at the nearest threat, facing it first; jump over what comes too close.
    float threatDistance = 0;
    if (auto threat = Nearest(kThreats, &threatDistance); threat && threatDistance < tuning.bananaRange) {
        bool left = threat->x < me.x;
        if (left != facingLeft_)
            Face(left);
        else if (now - lastBanana_ >= tuning.bananaEvery) {
            Tap(Key::Z);
            lastBanana_ = now;
        }
        if (threatDistance < tuning.jumpRange) Tap(Key::C);
    } else if (shot && shot->error < tuning.monkeyAim) {
        if (shot->left != facingLeft_)
            Face(shot->left);
        else if (now - lastBanana_ >= tuning.bananaEvery) {
            Tap(Key::Z);
            lastBanana_ = now;
        }
    }
    // Many in the water: send for the helicopter (it comes only when none is out).
    if (static_cast<int>(sights_[kSwimmer].size()) >= tuning.helicopterSwimmers &&
        now - lastHelicopter_ >= 1.0) {
        Tap(Key::H);
        lastHelicopter_ = now;
    }
    JumpEggs(me);
}

// An egg flies level: when one comes at him along his body's height he stops
// walking into it and steps up off its line, and jumps it when it is too near
// to step away from.
void AutoPlayer::JumpEggs(glm::vec2 me) {
    eggXNext_.clear();
    int from = 0;  // -1: an egg comes from his left, 1: from his right
    for (const Sighting& egg : sights_[kEgg]) {
        const glm::vec2 p = egg.at;
        eggXNext_.emplace_back(egg.id, p.x);
        auto before = std::find_if(eggX_.begin(), eggX_.end(), [&](const auto& e) { return e.first == egg.id; });
        if (before == eggX_.end()) continue;
        const bool towardMe = (p.x - before->second) * (me.x - p.x) > 0;
        const bool level = p.y > me.y - kBodyBelow && p.y < me.y + kBodyAbove;
        if (!towardMe || !level) continue;
        const float gap = std::abs(me.x - p.x);
        if (gap < tuning.eggDodgeX) from = p.x < me.x ? -1 : 1;
        if (gap < tuning.eggJumpX) Tap(Key::C);
    }
    std::swap(eggX_, eggXNext_);
    if (from == 0) return;
    Hold(from < 0 ? Key::Left : Key::Right, false);
    Hold(Key::Down, false);
    Hold(Key::Up, true);
}

// Only the live ones are seen: dead monkeys and spent fruit change tag.
void AutoPlayer::Watch(double now) {
    const float dt = static_cast<float>(now - seenAt_);
    seenNext_.clear();
    for (Kind kind : {kMonkey, kFruit})
        for (const Sighting& o : sights_[kind]) {
            Seen n{o.id, o.at, glm::vec2(0.f), now, kind == kFruit};
            for (const Seen& s : seen_)
                if (s.id == o.id) {  // ids are one to an object, so once at most
                    // Physics moves things at its own rate: a frame without a step shows no motion.
                    n.speed = dt > 0 && o.at != s.at ? (o.at - s.at) / dt : s.speed;
                    n.since = s.since;
                    break;
                }
            seenNext_.push_back(n);
        }
    std::swap(seen_, seenNext_);
    seenAt_ = now;
}

// From what Watch saw this frame: the monkeys, in the scene's order, with their speeds.
std::optional<AutoPlayer::MonkeyShot> AutoPlayer::AimAtMonkeys(glm::vec2 me) const {
    std::optional<MonkeyShot> best;
    if (me.y > tuning.bananaSandFrom || sights_[kMonkey].empty()) return best;
    const float up = std::sin(glm::radians(tuning.bananaElevation)) * tuning.bananaSpeed;
    const float ahead = std::cos(glm::radians(tuning.bananaElevation)) * tuning.bananaSpeed;
    for (const Seen& monkey : seen_) {
        if (monkey.fruit) continue;
        const glm::vec2 p = monkey.at;
        const float drop = p.y - (me.y + tuning.bananaHand.y);
        const float disc = up * up - 2 * tuning.gravity * drop;
        if (disc < 0) continue;
        const float t = (up + std::sqrt(disc)) / tuning.gravity;  // on the way down
        const float reach = tuning.bananaHand.x + ahead * t;
        const float there = p.x + monkey.speed.x * t;  // where the monkey will be by then
        for (bool left : {false, true}) {
            const float standX = there + (left ? reach : -reach);
            const float error = std::abs(me.x - standX);
            if (!best || error < best->error) best = MonkeyShot{standX, error, left};
        }
    }
    return best;
}

// Tries every way to walk (and standing still) against where each pineapple will
// be, homing ones turning after the lifeguard until their half second is up, and
// keeps the way asked for unless another meets fewer of them (AutoPlayerDodge).
std::optional<glm::vec2> AutoPlayer::DodgePineapples(glm::vec2 me, glm::vec2 wanted, double now) {
    std::vector<AutoPlayerDodge::Fruit>& fruit = fruit_;
    fruit.clear();
    for (const Seen& s : seen_) {
        if (!s.fruit || glm::dot(s.speed, s.speed) < 1e-4f) continue;
        const float homing = std::max(0.f, tuning.pineappleHoming - static_cast<float>(now - s.since));
        fruit.push_back({s.at, glm::normalize(s.speed), homing});
    }
    if (fruit.empty()) return std::nullopt;
    // Blinking after a hit, nothing can hurt the lifeguard: walk on.
    if (engine_.FindWithTag("puedeRecibirItem")) return std::nullopt;

    auto sign = [](float v) { return v > 0.2f ? 1.f : v < -0.2f ? -1.f : 0.f; };
    const glm::vec2 asked{sign(wanted.x), sign(wanted.y)};
    const AutoPlayerDodge::Reach reach{tuning.pineappleSpeed, tuning.dodgeAhead, tuning.walkSpeed, tuning.hitBox,
                                       tuning.hitBoxDrop};
    return dodge_.Way(reach, me, asked, fruit);
}

}  // namespace app
