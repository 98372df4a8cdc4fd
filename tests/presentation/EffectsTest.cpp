/*
 * Checks that rotating objects turn by elapsed time rather than by frame count, and that a
 * keyboard-driven viewer shows one effect of its list at a time. The viewer tests feed key events
 * to the input subsystem, run a frame so that the manager reacts, then read its index, the active
 * flags and the play counters. One of them uses a small hand-built list, the other the registered
 * scene.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "content/EffectViewerScene.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/input/Input.hpp"
#include "platform/render/VisualEffect.hpp"
#include "presentation/ConstantRotation.hpp"
#include "presentation/EffectManager.hpp"
#include "presentation/rueda.hpp"
#include "support/TestEngine.hpp"

using namespace engine;

namespace {

// The angle between two rotations, in degrees.
float Grados(glm::quat a, glm::quat b) {
    // The dot product of two unit quaternions is the cosine of half the angle between them: 90
    // degrees apart gives 0.707, whose arc cosine is 45, doubled to 90. The absolute value is
    // needed because q and -q are the same rotation, and the cap at 1 because rounding above it
    // would make acos return NaN.
    return glm::degrees(2.f * std::acos(std::min(1.f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))))));
}

}  // namespace

TEST(EffectsTest, TurningRatesDoNotDependOnTheFrameRate) {
    for (float fps : {30.f, 60.f, 144.f}) {
        SCOPED_TRACE(fps);
        auto e = testing_support::MakeEngine();
        GameObject& w = e->CreateObject("rueda");
        // 90 degrees per second: 30 steps of 3 degrees or 144 of 0.625 both end on the same
        // quarter turn.
        w.AddComponent<rueda>()._rotacion = {0, 0, 90};
        GameObject& c = e->CreateObject("constante");
        c.AddComponent<ConstantRotation>();  // its default rate
        testing_support::RunFor(*e, 1.0, 1.f / fps);
        const glm::quat cuarto = glm::angleAxis(glm::radians(90.f), glm::vec3(0, 0, 1));
        EXPECT_LT(Grados(w.transform().rotation(), cuarto), 0.05f);
        const glm::quat diez = glm::angleAxis(glm::radians(10.f), glm::vec3(0, 1, 0));
        EXPECT_LT(Grados(c.transform().rotation(), diez), 0.05f);
        e->time().timeScale = 0;  // paused: nothing turns
        const glm::quat quieta = w.transform().rotation();
        testing_support::RunFor(*e, 1.0, 1.f / fps);
        EXPECT_EQ(w.transform().rotation(), quieta);
    }
}

namespace {

struct Visor {
    // Declared first because the initializer of input uses it; the raw pointers below refer to
    // objects that live in this engine.
    std::unique_ptr<Engine> e = testing_support::MakeEngine();
    Input* input = &e->AddSubsystem<Input>();
    EffectManager* m = nullptr;
    std::vector<GameObject*> fx;

    explicit Visor(int n, int inicial = 0) {
        for (int i = 0; i < n; ++i) {
            GameObject& o = e->CreateObject("fx" + std::to_string(i));
            o.AddComponent<VisualEffect>();
            fx.push_back(&o);
        }
        m = &e->CreateObject("visor").AddComponent<EffectManager>();
        for (auto* o : fx) m->effects.push_back(o->ref());
        // Chosen before the first frame, so the manager starts with its list and index already
        // set.
        m->SetCurrent(inicial);
        e->Frame(1.f / 60);
    }
    // All the presses go in before a single frame, so the manager sees them together. The releases
    // get a frame of their own, so the same key counts as a new press next time.
    void Teclas(std::initializer_list<Key> teclas) {
        for (Key k : teclas) input->Feed({InputEvent::KeyDown, k});
        e->Frame(1.f / 60);
        for (Key k : teclas) input->Feed({InputEvent::KeyUp, k});
        e->Frame(1.f / 60);
    }
    std::vector<bool> activos() const {
        std::vector<bool> out;
        for (auto* o : fx) out.push_back(o->activeSelf());
        return out;
    }
    int plays(int i) const { return fx[static_cast<std::size_t>(i)]->GetComponent<VisualEffect>()->plays; }
};

}  // namespace

TEST(EffectsTest, ViewerStepsThroughItsListAndStopsAtBothEnds) {
    Visor v(3);
    EXPECT_EQ(v.activos(), (std::vector<bool>{true, false, false}));
    v.Teclas({Key::Left});  // already at the first
    EXPECT_EQ(v.m->current(), 0);
    EXPECT_EQ(v.activos(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(v.plays(0), 0);

    v.Teclas({Key::Right});
    EXPECT_EQ(v.m->current(), 1);
    EXPECT_EQ(v.activos(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(v.plays(1), 1);
    v.Teclas({Key::Right});
    v.Teclas({Key::Right});  // already at the last
    EXPECT_EQ(v.m->current(), 2);
    // A key press at the end of the list does not replay the effect on show.
    EXPECT_EQ(v.plays(2), 1);
    EXPECT_EQ(v.activos(), (std::vector<bool>{false, false, true}));

    // Both keys in one frame: left first, then right, back where it was.
    v.Teclas({Key::Left});
    v.Teclas({Key::Left, Key::Right});
    EXPECT_EQ(v.m->current(), 1);
    // The counters prove the order, since either order ends on 1. Left plays effect 0 for the
    // first time, then Right plays effect 1 for the third; Right first would have gone through
    // effect 2 instead.
    EXPECT_EQ(v.plays(0), 1);
    EXPECT_EQ(v.plays(1), 3);
    EXPECT_EQ(v.activos(), (std::vector<bool>{false, true, false}));
}

TEST(EffectsTest, ViewerSceneOpensOnItsFirstEffect) {
    auto e = testing_support::MakeEngine();
    auto* input = &e->AddSubsystem<Input>();
    content::RegisterEffectViewerScene(*e);
    ASSERT_NE(e->scenes().ByName(content::kEffectViewerSceneName), nullptr);
    e->LoadSceneNow(content::kEffectViewerSceneIndex);
    e->Frame(1.f / 60);
    EffectManager* m = e->Find("EffectManager")->GetComponent<EffectManager>();
    // Stops the test here if the list is too short for the indexing below.
    ASSERT_GE(m->effects.size(), 3u);
    EXPECT_TRUE(m->effects[0]->activeSelf());
    for (std::size_t i = 1; i < m->effects.size(); ++i) EXPECT_FALSE(m->effects[i]->activeSelf());
    input->Feed({InputEvent::KeyDown, Key::Right});
    e->Frame(1.f / 60);
    EXPECT_EQ(m->current(), 1);
    EXPECT_TRUE(m->effects[1]->activeSelf());
}
