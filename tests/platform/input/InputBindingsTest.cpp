/*
 * Checks rebinding of keys at three points: what Bind accepts, what Input then reads, and what
 * survives the text form. Tests mostly start from DefaultBindings, change a copy with Bind and
 * hand it to Input through SetBindings. Key events then go through the Frame helper before actions
 * and axes are read.
 */
#include "platform/input/InputBindings.hpp"

#include <gtest/gtest.h>

#include "platform/input/Input.hpp"
#include "platform/input/KeyNames.hpp"

using engine::InputEvent;
using engine::Key;

namespace {

// Feeds the events first and begins the frame after, so the queries that follow see them. A key
// stays held over later calls until its KeyUp is fed.
void Frame(engine::Input& input, std::initializer_list<InputEvent> events) {
    for (const InputEvent& e : events) input.Feed(e);
    input.BeginFrame();
}

}  // namespace

TEST(InputBindingsTest, BindingRefusesKeysThatAreTakenOrReserved) {
    struct Caso {
        const char* action;
        std::size_t slot;
        Key key;
        const char* refusal;  // empty: bound
    };
    // The rows run in order on one set of bindings, so each starts from what the earlier ones
    // left: Z is free again in row two because row one moved banana to V.
    const Caso casos[] = {
        {"banana", 0, Key::V, ""},
        {"banana", 0, Key::Z, ""},                         // back to its own key
        {"banana", 0, Key::X, "X is already taken (lifebuoy)"},
        {"jump", 1, Key::Left, "Left is already taken (left)"},
        {"pause", 0, Key::Escape, "Escape is already taken (pause and back)"},
        {"banana", 0, Key::H, "H is already taken (the rescue helicopter)"},
        {"lifebuoy", 0, Key::F12, "F12 is already taken (screenshot)"},
        {"pause", 0, Key::P, ""},
        {"pause", 2, Key::Q, ""},
        {"banana", 5, Key::V, "'banana' has 3 keys"},
        {"dance", 0, Key::V, "there is no action 'dance'"},
    };
    engine::InputBindings b = engine::DefaultBindings();
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.action << " " << engine::KeyName(c.key));
        EXPECT_EQ(b.Bind(c.action, c.slot, c.key), c.refusal);
    }
    // Slots keep their places: filling slot 2 leaves slot 1 as None instead of moving Q up. The
    // refused Escape left no mark.
    EXPECT_EQ(b.Find("pause")->keys, (std::vector<Key>{Key::P, Key::None, Key::Q}));
}

TEST(InputBindingsTest, AReboundKeyDrivesTheActionAndTheOldOneNoLonger) {
    engine::Input input;
    engine::InputBindings b = engine::DefaultBindings();
    ASSERT_EQ(b.Bind("banana", 0, Key::V), "");
    ASSERT_EQ(b.Bind("right", 0, Key::L), "");
    input.SetBindings(b);

    Frame(input, {{InputEvent::KeyDown, Key::Z}});
    EXPECT_FALSE(input.GetActionDown("banana"));
    Frame(input, {{InputEvent::KeyDown, Key::V}});
    EXPECT_TRUE(input.GetActionDown("banana"));
    Frame(input, {{InputEvent::KeyDown, Key::Keypad1}});  // the other slot still works
    EXPECT_TRUE(input.GetActionDown("banana"));

    Frame(input, {{InputEvent::KeyDown, Key::Right}});
    EXPECT_EQ(input.GetAxis("Horizontal"), 0.f);
    // Right is let go in the same frame, so the 1 can come only from L.
    Frame(input, {{InputEvent::KeyUp, Key::Right}, {InputEvent::KeyDown, Key::L}});
    EXPECT_EQ(input.GetAxis("Horizontal"), 1.f);
    // L is still held, so its +1 and A's -1 cancel to 0; had A lost its binding, the axis would
    // stay at 1.
    Frame(input, {{InputEvent::KeyDown, Key::A}});  // left's own keys are unchanged
    EXPECT_EQ(input.GetAxis("Horizontal"), 0.f);
}

TEST(InputBindingsTest, TheAxesFollowBindingsInAnyOrderAndWithoutSomeActions) {
    engine::Input input;
    input.SetBindings(engine::InputBindings({{"jump", {Key::C}}, {"up", {Key::I}}, {"right", {Key::L, Key::D}}}));
    struct Caso {
        Key held;
        float horizontal, vertical;
    };
    const Caso casos[] = {
        {Key::L, 1, 0}, {Key::D, 1, 0}, {Key::A, 0, 0},  // no "left" any more
        {Key::I, 0, 1}, {Key::W, 0, 0}, {Key::S, 0, 0},  // nor "down"; "up" has a new key
        {Key::C, 0, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(engine::KeyName(c.held));
        Frame(input, {{InputEvent::KeyDown, c.held}});
        EXPECT_EQ(input.GetAxis("Horizontal"), c.horizontal);
        EXPECT_EQ(input.GetAxis("Vertical"), c.vertical);
        EXPECT_EQ(input.GetAction("right"), c.horizontal > 0);
        // Without this release L would still be held at the A row, which would read 1 instead of
        // 0.
        Frame(input, {{InputEvent::KeyUp, c.held}});
    }
}

TEST(InputBindingsTest, TextRoundTripsAndDamagedTextIsRefusedWhole) {
    engine::InputBindings b = engine::DefaultBindings();
    ASSERT_EQ(b.Bind("jump", 0, Key::V), "");
    const std::string text = b.ToText();
    // Read onto fresh defaults, so V on jump can only have come from the text.
    auto read = engine::DefaultBindings().WithText(text);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, b);

    // A text that leaves an action out keeps that action's keys.
    auto partial = engine::DefaultBindings().WithText("banana=V,None,PadX");
    ASSERT_TRUE(partial);
    EXPECT_EQ(partial->Find("banana")->keys[0], Key::V);
    EXPECT_EQ(partial->Find("jump")->keys, engine::DefaultBindings().Find("jump")->keys);

    // In order: a repeated key, four keys for three slots, an unknown action, an unknown key, no
    // equals sign, a reserved key, another action's key, and one action given twice.
    for (const char* bad : {"banana=Z,Z", "banana=Q,W,E,R", "dance=V", "banana=Nope", "banana", "banana=Escape",
                            "banana=X", "banana=V;banana=B"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(engine::DefaultBindings().WithText(bad));
    }
}
