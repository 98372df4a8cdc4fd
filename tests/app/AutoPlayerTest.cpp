#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/AutoPlayer.hpp"
#include "platform/GameObject.hpp"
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
    ASSERT_TRUE(BotScene::Has(keys, Key::A));  // turns left first
    EXPECT_TRUE(BotScene::Has(keys, Key::Z));
    EXPECT_LT(std::find(keys.begin(), keys.end(), Key::A), std::find(keys.begin(), keys.end(), Key::Z));
    EXPECT_FALSE(BotScene::Has(keys, Key::C));

    s.Add("otra", "Caracola", {-0.8f, 0.3f});
    EXPECT_TRUE(BotScene::Has(s.KeysDown(5), Key::C));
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

}  // namespace
