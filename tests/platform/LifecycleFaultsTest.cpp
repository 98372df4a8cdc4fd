// The engine's frame step and object lifecycle at their edges: odd frame
// lengths, objects and components made while others go, scene loads mid-frame.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/Behaviour.hpp"
#include "platform/GameObject.hpp"
#include "platform/animation/AnimationSystem.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "support/TestEngine.hpp"

using namespace engine;

namespace {

std::vector<std::string> journal;

class Recorder : public Behaviour {
public:
    explicit Recorder(std::string label) : label_(std::move(label)) {}
    void OnCreate() override { journal.push_back(label_ + ".create"); }
    void FrameStep() override { journal.push_back(label_ + ".frame"); }
    void OnDestroy() override { journal.push_back(label_ + ".destroy"); }

private:
    std::string label_;
};

// Runs its hooks at the moments named.
class Hooks : public Behaviour {
public:
    std::function<void(Hooks&)> onCreate, onFrame, onDestroy;
    void OnCreate() override {
        if (onCreate) onCreate(*this);
    }
    void FrameStep() override {
        if (onFrame) onFrame(*this);
    }
    void OnDestroy() override {
        if (onDestroy) onDestroy(*this);
    }
};

class LifecycleFaultsTest : public ::testing::Test {
protected:
    void SetUp() override { journal.clear(); }
    std::unique_ptr<Engine> e = testing_support::MakeEngine();

    int Count(const std::string& entry) const { return static_cast<int>(std::count(journal.begin(), journal.end(), entry)); }
};

// Refused at the door: not a number or negative is a frame with no time; too
// long (infinity too) is the longest frame. The clocks stay finite and never
// run backwards, and an animation survives it.
TEST_F(LifecycleFaultsTest, OddFrameLengthsAreMadeSafe) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    const std::pair<float, float> cases[] = {
        {std::numeric_limits<float>::quiet_NaN(), 0.f},
        {-0.5f, 0.f},
        {-kInf, 0.f},
        {kInf, Engine::kMaxFrameSeconds},
        {1e30f, Engine::kMaxFrameSeconds},
        {0.25f, 0.25f},
    };
    for (auto [dt, counted] : cases) {
        SCOPED_TRACE(dt);
        auto en = testing_support::MakeEngine();
        en->AddSubsystem<AnimationSystem>();
        GameObject& o = en->CreateObject("animated");
        o.AddComponent<SpriteRenderer>();
        auto& animator = o.AddComponent<Animator>();
        AnimationClip clip{"walk", {std::make_shared<Sprite>(), std::make_shared<Sprite>()}, 0.1f, true, {}};
        auto controller = std::make_shared<AnimatorController>(AnimatorController{"c", {}, "walk", {}});
        controller->states["walk"] = clip;
        animator.controller = controller;
        en->Frame(1.f / 60.f);
        const double before = en->time().time;
        en->Frame(dt);
        EXPECT_EQ(en->time().unscaledDeltaTime, counted);
        EXPECT_TRUE(std::isfinite(en->time().time));
        EXPECT_DOUBLE_EQ(en->time().time - before, counted);
        en->Frame(1.f / 60.f);  // and the next frames go on as usual
        EXPECT_GT(en->time().time, before + counted);
    }
}

// An on-destroy that makes an object while the scene unloads: the newcomer is
// destroyed in turn, with its on-destroy, before the next scene runs.
TEST_F(LifecycleFaultsTest, ObjectsMadeWhileASceneUnloadsGoToo) {
    e->scenes().Add(0, "a", [](Engine& en) {
        auto& h = en.CreateObject("maker").AddComponent<Hooks>();
        h.onDestroy = [](Hooks& self) {
            self.engine().CreateObject("newcomer").AddComponent<Recorder>("newcomer");
            self.StartCoroutine("Late", []() -> Routine {
                co_await Wait{0};
                journal.push_back("late.step");  // never: its scene is gone
            }());
        };
    });
    e->scenes().Add(1, "b", [](Engine& en) { en.CreateObject("next").AddComponent<Recorder>("next"); });
    e->LoadSceneNow(0);
    e->LoadScene(1);
    e->Frame(1.f / 60.f);
    EXPECT_EQ(journal, (std::vector<std::string>{"newcomer.create", "newcomer.destroy", "next.create"}));
    EXPECT_EQ(e->scene().behaviourCount(), 1u);
    e->Frame(1.f / 60.f);
    EXPECT_EQ(journal.back(), "next.frame");
    EXPECT_EQ(Count("late.step"), 0);
    // The same at shutdown.
    e->LoadSceneNow(0);
    journal.clear();
    e.reset();
    EXPECT_EQ(journal, (std::vector<std::string>{"newcomer.create", "newcomer.destroy"}));
}

// One that always makes one more: the unload still ends; after a few rounds the
// newcomers get no lifecycle at all.
TEST_F(LifecycleFaultsTest, AnEndlessMakerCannotHoldTheUnloadForever) {
    struct Endless {
        static void Make(Engine& en) {
            auto& h = en.CreateObject("phoenix").AddComponent<Hooks>();
            h.onCreate = [](Hooks&) { journal.push_back("phoenix.create"); };
            h.onDestroy = [](Hooks& self) { Make(self.engine()); };
        }
    };
    Endless::Make(*e);
    journal.clear();
    e->scene().DestroyAll();
    EXPECT_TRUE(e->scene().objects().empty());
    EXPECT_EQ(e->scene().behaviourCount(), 0u);
    EXPECT_LT(journal.size(), 20u);
}

// Components added by a sibling's on-create (when the object is switched on)
// or on-destroy: every walk over the components survives it.
TEST_F(LifecycleFaultsTest, ComponentsAddedByASiblingDuringTheWalk) {
    GameObject& o = e->CreateObject("host");
    o.SetActive(false);
    auto& h = o.AddComponent<Hooks>();
    o.AddComponent<Recorder>("sibling");
    h.onCreate = [](Hooks& self) {
        for (int i = 0; i < 16; ++i) self.gameObject().AddComponent<Recorder>("added" + std::to_string(i));
    };
    h.onDestroy = [](Hooks& self) {
        for (int i = 0; i < 16; ++i) self.gameObject().AddComponent<Recorder>("late" + std::to_string(i));
    };
    o.SetActive(true);  // creates the ones there and the ones added meanwhile, once each
    EXPECT_EQ(Count("sibling.create"), 1);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(Count("added" + std::to_string(i) + ".create"), 1) << i;
    journal.clear();
    e->Destroy(o);
    e->Frame(1.f / 60.f);
    EXPECT_EQ(Count("sibling.destroy"), 1);
    EXPECT_EQ(Count("added15.destroy"), 1);
    EXPECT_EQ(Count("late0.create"), 0);  // added to an object already gone: nothing of it runs
    EXPECT_EQ(e->scene().behaviourCount(), 0u);
}

// A child made under a dying object by its on-destroy goes with it.
TEST_F(LifecycleFaultsTest, AChildMadeByADyingParentGoesWithIt) {
    GameObject& parent = e->CreateObject("parent");
    auto& h = parent.AddComponent<Hooks>();
    h.onDestroy = [](Hooks& self) {
        self.engine().CreateObject("child", &self.transform()).AddComponent<Recorder>("child");
    };
    e->Destroy(parent);
    e->Frame(1.f / 60.f);
    EXPECT_EQ(e->Find("child"), nullptr);
    EXPECT_TRUE(e->scene().objects().empty());
    EXPECT_EQ(e->scene().behaviourCount(), 0u);
    EXPECT_EQ(Count("child.create"), 0);
    e->Frame(1.f / 60.f);
    EXPECT_EQ(Count("child.frame"), 0);
}

// LoadSceneNow from a frame step waits for the end of the frame: the frame
// finishes with the behaviours it was walking.
TEST_F(LifecycleFaultsTest, LoadSceneNowDuringAFrameWaitsForItsEnd) {
    e->scenes().Add(0, "a", [](Engine& en) {
        auto& h = en.CreateObject("loader").AddComponent<Hooks>();
        h.onFrame = [](Hooks& self) {
            journal.push_back("loader.frame");
            self.engine().LoadSceneNow(1);
        };
        en.CreateObject("after").AddComponent<Recorder>("after");
    });
    e->scenes().Add(1, "b", [](Engine& en) { en.CreateObject("next").AddComponent<Recorder>("next"); });
    e->LoadSceneNow(0);
    journal.clear();
    e->Frame(1.f / 60.f);
    EXPECT_EQ(journal, (std::vector<std::string>{"loader.frame", "after.frame", "after.destroy", "next.create"}));
    EXPECT_EQ(e->activeSceneIndex(), 1);
}

}  // namespace
