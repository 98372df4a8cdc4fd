#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/AutoPlayer.hpp"
#include "platform/GameObject.hpp"
#include "platform/animation/AnimationSystem.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/input/Input.hpp"
#include "support/TestEngine.hpp"

using engine::InputEvent;
using engine::Key;

namespace {

// A bare scene the bot can look at: the lifeguard, and whatever a case adds.
struct BotScene {
    std::unique_ptr<engine::Engine> e = testing_support::MakeEngine();
    engine::Input& input = e->AddSubsystem<engine::Input>();
    app::AutoPlayer& bot = e->AddSubsystem<app::AutoPlayer>(*e, input);
    engine::GameObject& player = Add("Jugador", "Jugador", {0.f, 0.3f});

    engine::GameObject& Add(const char* name, const char* tag, glm::vec2 at) {
        auto& o = e->CreateObject(name);
        o.tag = tag;
        o.transform().SetPosition({at, 0.f});
        return o;
    }
    // The keys that went down over some frames, in order.
    std::vector<Key> KeysDown(int frames) {
        std::vector<Key> out;
        for (int i = 0; i < frames; ++i) {
            e->Frame(1.f / 60);
            for (const InputEvent& ev : input.frameEvents())
                if (ev.kind == InputEvent::KeyDown) out.push_back(ev.key);
        }
        return out;
    }
    static bool Has(const std::vector<Key>& keys, Key k) { return std::find(keys.begin(), keys.end(), k) != keys.end(); }
};

TEST(AutoPlayerTest, WalksUnderASwimmerAndThrowsALifebuoy) {
    BotScene s;
    s.Add("nino", "Nino", {3.f, -2.f});
    auto keys = s.KeysDown(5);
    EXPECT_TRUE(s.input.GetKey(Key::Right));
    EXPECT_FALSE(BotScene::Has(keys, Key::X));  // not under it yet

    s.player.transform().SetPosition({3.1f, 0.3f, 0.f});
    keys = s.KeysDown(5);
    EXPECT_FALSE(s.input.GetKey(Key::Right));
    EXPECT_TRUE(BotScene::Has(keys, Key::X));
}

TEST(AutoPlayerTest, FacesAThreatThenThrowsBananasAndJumpsWhenItIsClose) {
    BotScene s;
    s.Add("caracola", "Caracola", {-3.f, 0.3f});
    auto keys = s.KeysDown(30);
    ASSERT_TRUE(BotScene::Has(keys, Key::Left));  // turns left first, with the arrow (D and A are try-out keys)
    EXPECT_FALSE(BotScene::Has(keys, Key::A));
    EXPECT_TRUE(BotScene::Has(keys, Key::Z));
    EXPECT_LT(std::find(keys.begin(), keys.end(), Key::Left), std::find(keys.begin(), keys.end(), Key::Z));
    EXPECT_FALSE(BotScene::Has(keys, Key::C));

    s.Add("otra", "Caracola", {-0.8f, 0.3f});
    EXPECT_TRUE(BotScene::Has(s.KeysDown(5), Key::C));
}

TEST(AutoPlayerTest, WithAMonsterItKeepsToTheTopOfTheBeachAndDropsLifebuoysOnIt) {
    BotScene s;
    s.Add("catulu", "catulu", {0.5f, -1.4f});
    auto keys = s.KeysDown(3);
    EXPECT_TRUE(s.input.GetKey(Key::Up));
    EXPECT_TRUE(BotScene::Has(keys, Key::X));  // it is right under the lifeguard
    s.player.transform().SetPosition({0.5f, 2.8f, 0.f});
    s.KeysDown(2);
    EXPECT_FALSE(s.input.GetKey(Key::Up));
    EXPECT_FALSE(s.input.GetKey(Key::Down));
}

TEST(AutoPlayerTest, AMonsterWindingUpSendsItStraightUpTheBeach) {
    BotScene s;
    s.e->AddSubsystem<engine::AnimationSystem>();
    s.Add("nino", "Nino", {4.f, -2.f});
    engine::GameObject& monstruo = s.Add("catulu", "catulu", {0.f, -1.4f});
    engine::GameObject& brazo = s.e->CreateObject("brazo", &monstruo.transform());
    auto ctl = std::make_shared<engine::AnimatorController>();
    ctl->entry = "reposo";
    ctl->states["reposo"] = {};
    ctl->states["lanza"] = {};
    ctl->transitions = {{engine::AnimatorTransition::Trigger, "reposo", "lanza", "lanza"}};
    auto& anim = brazo.AddComponent<engine::Animator>();
    anim.controller = ctl;
    s.KeysDown(3);
    EXPECT_TRUE(s.input.GetKey(Key::Right));  // off to the swimmer
    anim.SetTrigger("lanza");
    s.KeysDown(3);
    EXPECT_TRUE(s.input.GetKey(Key::Up));
    EXPECT_FALSE(s.input.GetKey(Key::Right));
    brazo.SetActive(false);  // a part switched off throws nothing
    s.KeysDown(3);
    EXPECT_TRUE(s.input.GetKey(Key::Right));
}

// A power-up near it comes before the swimmer; one far off does not.
TEST(AutoPlayerTest, WalksOntoAPickupThatFellNear) {
    BotScene s;
    s.Add("nino", "Nino", {3.f, -2.f});
    auto& pickup = s.Add("itemSalud", "Item", {-1.f, 1.f});
    s.KeysDown(3);
    EXPECT_TRUE(s.input.GetKey(Key::Left));
    EXPECT_TRUE(s.input.GetKey(Key::Up));
    EXPECT_FALSE(s.input.GetKey(Key::Right));
    pickup.transform().SetPosition({-4.f, 2.5f, 0.f});
    s.KeysDown(3);
    EXPECT_TRUE(s.input.GetKey(Key::Right));  // back to the swimmer
}

// With three in the water it sends for the helicopter, not more often than once a second.
TEST(AutoPlayerTest, CallsTheHelicopterWhenManyAreInTheWater) {
    BotScene s;
    s.Add("a", "Nino", {3.f, -2.f});
    s.Add("b", "Nino", {-3.f, -2.f});
    EXPECT_FALSE(BotScene::Has(s.KeysDown(30), Key::H));
    s.Add("c", "Nino", {0.f, -4.f});
    auto keys = s.KeysDown(90);
    EXPECT_EQ(std::count(keys.begin(), keys.end(), Key::H), 2);
}

TEST(AutoPlayerTest, LeavesTheKeysAloneWhilePausedOrWithNoPlayer) {
    BotScene s;
    s.Add("nino", "Nino", {3.f, -2.f});
    s.KeysDown(3);
    ASSERT_TRUE(s.input.GetKey(Key::Right));
    s.e->time().timeScale = 0;
    s.KeysDown(3);
    EXPECT_FALSE(s.input.GetKey(Key::Right));  // let go while paused
    s.e->time().timeScale = 1;
    s.e->Destroy(s.player);
    EXPECT_TRUE(s.KeysDown(10).empty());
}


TEST(AutoPlayerTest, ShootsAMonkeyWhereABananaComesDownAndWalksToLineUpTheShot) {
    // A banana thrown from the water line comes down 3.2 m lower about 6.8 m ahead.
    struct Caso {
        float monoX;
        bool turnsLeft;
    };
    for (Caso c : {Caso{6.8f, false}, Caso{-6.8f, true}}) {
        SCOPED_TRACE(c.monoX);
        BotScene s;
        s.Add("mono", "Mono", {c.monoX, -2.9f});
        auto keys = s.KeysDown(20);
        EXPECT_TRUE(BotScene::Has(keys, Key::Z));
        EXPECT_EQ(BotScene::Has(keys, Key::Left), c.turnsLeft);  // it turns with the arrows
        EXPECT_FALSE(s.input.GetKey(Key::Left) || s.input.GetKey(Key::Right));  // already in place
    }
    BotScene s;
    auto& mono = s.Add("mono", "Mono", {3.f, -2.9f});  // too close under the bot: it backs off to the left
    auto keys = s.KeysDown(20);
    EXPECT_FALSE(BotScene::Has(keys, Key::Z));
    EXPECT_TRUE(s.input.GetKey(Key::Left));
    mono.tag = "Neutralizado";  // a dead monkey is no target
    s.KeysDown(2);
    EXPECT_FALSE(s.input.GetKey(Key::Left));
}

TEST(AutoPlayerTest, StepsOutOfAPineapplesWayAndLetsItPass) {
    BotScene s;
    s.KeysDown(3);
    ASSERT_FALSE(s.input.GetKey(Key::Left) || s.input.GetKey(Key::Right));  // nothing to do: it stands
    // A pineapple coming straight up at the bot, past its homing, at 4 m/s.
    auto& pina = s.Add("pina", "Pina", {0.f, -3.f});
    bool stepped = false;
    for (int i = 0; i < 50 && !stepped; ++i) {
        pina.transform().Translate({0.f, 4.f / 60, 0.f});
        s.e->Frame(1.f / 60);
        stepped = s.input.GetKey(Key::Left) || s.input.GetKey(Key::Right);
    }
    EXPECT_TRUE(stepped);
    EXPECT_LT(pina.transform().position().y, -0.5f);  // in good time
    // Spent, it is no danger: the bot goes back to its place.
    pina.tag = "Neutralizado";
    s.KeysDown(3);
    EXPECT_FALSE(s.input.GetKey(Key::Left) || s.input.GetKey(Key::Right));
}

}  // namespace
