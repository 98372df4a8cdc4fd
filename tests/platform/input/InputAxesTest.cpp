#include <gtest/gtest.h>

#include "platform/input/Input.hpp"
#include "platform/input/ScriptedInput.hpp"
#include "support/TestEngine.hpp"

using engine::InputEvent;
using engine::Key;

namespace {

// Held keys (and a gamepad stick) against what the axes read.
TEST(InputAxesTest, KeysAndTheGamepadMakeTheAxes) {
    struct Case {
        std::vector<Key> held;
        float padH, padV;
        float horizontal, vertical;
    };
    const Case cases[] = {
        {{}, 0, 0, 0, 0},
        {{Key::Right}, 0, 0, 1, 0},
        {{Key::A}, 0, 0, -1, 0},
        {{Key::Left, Key::D}, 0, 0, 0, 0},        // both ways at once cancel
        {{Key::Up, Key::W}, 0, 0, 0, 1},          // two keys one way are still 1
        {{Key::S}, 0, 0, 0, -1},
        {{Key::Down, Key::Right}, 0, 0, 1, -1},
        {{}, 0.4f, -0.75f, 0.4f, -0.75f},         // the stick alone
        {{Key::Left}, 0.4f, 0.3f, -1, 0.3f},      // a key wins over the stick on its axis
        {{Key::Z, Key::Keypad1}, 0, 0, 0, 0},     // action keys are not axes
    };
    for (const Case& c : cases) {
        engine::Input input;
        for (Key k : c.held) input.Feed({.kind = InputEvent::KeyDown, .key = k});
        input.Feed({.kind = InputEvent::AxisH, .value = c.padH});
        input.Feed({.kind = InputEvent::AxisV, .value = c.padV});
        input.BeginFrame();
        input.BeginFrame();  // held, not just pressed
        EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), c.horizontal) << c.held.size() << " " << c.padH;
        EXPECT_FLOAT_EQ(input.GetAxis("Vertical"), c.vertical) << c.held.size() << " " << c.padV;
        EXPECT_EQ(input.GetAxis("Jump"), 0.f);
    }
}

// A script's presses land in their frames, whatever order the subsystems were added in.
TEST(InputScriptTest, EventsArriveInTheirFrames) {
    auto e = testing_support::MakeEngine();
    auto& input = e->AddSubsystem<engine::Input>();
    engine::ScriptedInput script(*e);
    script.Tap(3, Key::Z, 2).Click(5, {100, 200}).Axis(6, 1.f, 0.f).Type(7, 0xE9);
    std::vector<std::string> seen;
    for (long frame = 1; frame <= 8; ++frame) {
        e->Frame(1.f / 60);
        std::string s;
        if (input.GetKeyDown(Key::Z)) s += "Zdown ";
        if (input.GetKey(Key::Z)) s += "Z ";
        if (input.GetKeyUp(Key::Z)) s += "Zup ";
        if (input.pointerDown()) s += "press ";
        if (input.pointerUp()) s += "release ";
        if (input.GetAxis("Horizontal") > 0) s += "right ";
        if (!input.typed().empty()) s += "typed ";
        seen.push_back(s);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"", "", "Zdown Z ", "Z ", "Zup press ", "release right ",
                                              "right typed ", "right "}));
    EXPECT_EQ(input.pointerPosition(), glm::vec2(100, 200));
}

TEST(InputScriptTest, NeedsTheInputSubsystem) {
    auto e = testing_support::MakeEngine();
    EXPECT_THROW(engine::ScriptedInput script(*e), std::logic_error);
}

}  // namespace
