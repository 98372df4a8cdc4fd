#include "app/AutoPlayer.hpp"

#include <cmath>
#include <limits>

#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"

namespace app {

using engine::InputEvent;
using engine::Key;

namespace {
// What bananas are for, and what hurts: everything that threatens swimmers or the lifeguard.
const std::vector<const char*> kThreats{"Tiburon", "Caracola", "Galapago", "Lancha", "Mono", "Pina", "catulu", "miniCatulu"};
const std::vector<const char*> kSwimmers{"Nino"};
// Shots that bananas cannot stop: he jumps them.
constexpr const char* kEggs = "Huevo";
// The lifeguard's body, from his position: what a shot flying level must pass.
constexpr float kBodyBelow = 1.4f, kBodyAbove = 0.8f;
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

void AutoPlayer::Tap(Key key) {
    if (held_[static_cast<std::size_t>(key)]) return;
    Hold(key, true);
    releaseNext_.push_back(key);
}

std::optional<glm::vec2> AutoPlayer::NearestWithTags(glm::vec2 from, const std::vector<const char*>& tags,
                                                     float* distance) const {
    std::optional<glm::vec2> best;
    float bestD = std::numeric_limits<float>::max();
    // Straight through the scene's index by tag: nothing gathered, nothing copied.
    for (const char* tag : tags)
        engine_.scene().ForEachWithTag(tag, [&](engine::GameObject& o) {
            glm::vec2 p(o.transform().position());
            float d = glm::distance(p, from);
            if (d < bestD) {
                bestD = d;
                best = p;
            }
        });
    if (distance) *distance = bestD;
    return best;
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

    // Walk under the swimmer nearest to the beach, else back to the middle.
    float swimmerDistance = 0;
    auto swimmer = NearestWithTags(me, kSwimmers, &swimmerDistance);
    glm::vec2 goal = swimmer ? glm::vec2(swimmer->x, tuning.preferredY) : glm::vec2(0.f, tuning.preferredY);
    float dx = goal.x - me.x, dy = goal.y - me.y;
    Hold(Key::Right, dx > tuning.alignX * 0.5f);
    Hold(Key::Left, dx < -tuning.alignX * 0.5f);
    Hold(Key::Up, dy > 0.2f);
    Hold(Key::Down, dy < -0.2f);

    if (swimmer && std::abs(dx) < tuning.alignX && now - lastLifebuoy_ >= tuning.throwEvery) {
        Tap(Key::X);
        lastLifebuoy_ = now;
    }

    // Bananas at the nearest threat, facing it first; jump over what comes too close.
    float threatDistance = 0;
    if (auto threat = NearestWithTags(me, kThreats, &threatDistance); threat && threatDistance < tuning.bananaRange) {
        bool left = threat->x < me.x;
        if (left != facingLeft_)
            Tap(left ? Key::A : Key::D);
        else if (now - lastBanana_ >= tuning.bananaEvery) {
            Tap(Key::Z);
            lastBanana_ = now;
        }
        if (threatDistance < tuning.jumpRange) Tap(Key::C);
    }
    JumpEggs(me);
}

// An egg flies level: when one comes at him along his body's height he stops
// walking into it and steps up off its line, and jumps it when it is too near
// to step away from.
void AutoPlayer::JumpEggs(glm::vec2 me) {
    std::map<long, float> seen;
    int from = 0;  // -1: an egg comes from his left, 1: from his right
    for (engine::GameObject* egg : engine_.FindAllWithTag(kEggs)) {
        const glm::vec2 p(egg->transform().position());
        seen[egg->id()] = p.x;
        auto before = eggX_.find(egg->id());
        if (before == eggX_.end()) continue;
        const bool towardMe = (p.x - before->second) * (me.x - p.x) > 0;
        const bool level = p.y > me.y - kBodyBelow && p.y < me.y + kBodyAbove;
        if (!towardMe || !level) continue;
        const float gap = std::abs(me.x - p.x);
        if (gap < tuning.eggDodgeX) from = p.x < me.x ? -1 : 1;
        if (gap < tuning.eggJumpX) Tap(Key::C);
    }
    eggX_ = std::move(seen);
    if (from == 0) return;
    Hold(from < 0 ? Key::Left : Key::Right, false);
    Hold(Key::Down, false);
    Hold(Key::Up, true);
}

}  // namespace app
