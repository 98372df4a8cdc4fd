/*
 * Plays the showcase scene with the A key and with its own clips, and checks the figure's colour,
 * the side it faces and its tails. Escaparate adds input and animation before it loads the scene,
 * then runs one frame so that the figure exists and has started.
 */
#include <gtest/gtest.h>

#include "content/side_scenes/EscaparateScene.hpp"
#include "platform/animation/AnimationSystem.hpp"
#include "platform/input/Input.hpp"
#include "side_scenes/miniCatulu_PortFolio.hpp"
#include "support/TestEngine.hpp"

using namespace engine;

namespace {

struct Escaparate {
    std::unique_ptr<Engine> e = testing_support::MakeEngine(3);
    // Declared after `e`, because its initialiser already needs the engine.
    Input* input = &e->AddSubsystem<Input>();

    Escaparate() {
        e->AddSubsystem<AnimationSystem>();
        content::RegisterEscaparateScene(*e);
        e->LoadSceneNow(content::kEscaparateSceneIndex);
        e->Frame(1.f / 60);
    }
    miniCatulu_PortFolio& f() const { return *miniCatulu_PortFolio::Instance(); }
    void TeclaA() const {
        // Press and release go in separate frames, so the next call counts as a new press.
        input->Feed({InputEvent::KeyDown, Key::A});
        e->Frame(1.f / 60);
        input->Feed({InputEvent::KeyUp, Key::A});
        e->Frame(1.f / 60);
    }
};

TEST(EscaparateTest, KeyAWithOneColourOnlyTurnsTheFigureRound) {
    Escaparate s;
    // With one colour in the list the choice has one possible result, so the test can name it.
    s.f().colorMask = {{10, 200, 30, 255}};
    s.TeclaA();
    const Color32 verde{10, 200, 30, 255};
    EXPECT_EQ(s.f().color(), verde);
    EXPECT_EQ(s.f().spMask->color.to32(), verde);
    EXPECT_EQ(s.f().spLeftTail->color.to32(), verde);
    EXPECT_EQ(s.f().myText->color.to32(), verde);
    EXPECT_TRUE(s.f().spBase->flipX);
    EXPECT_TRUE(s.f().spMask->flipX);
    // A second press turns the figure back, while the colour can only stay the same.
    s.TeclaA();
    EXPECT_FALSE(s.f().spBase->flipX);
    EXPECT_FALSE(s.f().spMask->flipX);
    EXPECT_EQ(s.f().color(), verde);
}

TEST(EscaparateTest, AfterATurnTheNextTailShowsOnTheNewSideAndTheOldOneWaitsForItsEvent) {
    Escaparate s;
    miniCatulu_PortFolio& f = s.f();
    f.ActivarColas();
    EXPECT_TRUE(f.leftTail->activeSelf());
    EXPECT_FALSE(f.rightTail->activeSelf());
    s.TeclaA();
    EXPECT_TRUE(f.leftTail->activeSelf());  // until a DesactivarColas
    f.ActivarColas();
    EXPECT_TRUE(f.rightTail->activeSelf());
    // Hides both sides whichever way the figure faces, so a tail left over from before the turn
    // goes too.
    f.DesactivarColas();
    EXPECT_FALSE(f.leftTail->activeSelf());
    EXPECT_FALSE(f.rightTail->activeSelf());
}

TEST(EscaparateTest, ItsOwnClipsShowTheTailThroughTheEventsChild) {
    Escaparate s;
    bool vista = false;
    // Gives the clips up to 8 seconds (480 frames) to show the tail and stops at the first frame
    // that does.
    for (int i = 0; i < 60 * 8 && !vista; ++i) {
        s.e->Frame(1.f / 60);
        vista = s.f().leftTail->activeSelf();
    }
    EXPECT_TRUE(vista);
    testing_support::RunFor(*s.e, 1);
    EXPECT_FALSE(s.f().leftTail->activeSelf());
}

}  // namespace
