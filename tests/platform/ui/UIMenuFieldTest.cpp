#include <gtest/gtest.h>

#include "platform/GameObject.hpp"
#include "platform/input/Input.hpp"
#include "platform/ui/UI.hpp"
#include "platform/ui/UISystem.hpp"
#include "support/TestEngine.hpp"

using engine::InputEvent;
using engine::Key;

// A name window: a field and a button under one menu. Typing a space or an
// arrow into the field neither presses the button nor moves the focus.
TEST(UIMenuField, KeysTypedIntoAFieldDoNotWorkTheMenu) {
    auto e = testing_support::MakeEngine();
    engine::Input& input = e->AddSubsystem<engine::Input>();
    engine::UISystem& ui = e->AddSubsystem<engine::UISystem>(*e, input);
    auto& canvas = e->CreateObject("Canvas");
    auto element = [&](const char* name, glm::vec2 centre) -> engine::GameObject& {
        auto& o = e->CreateObject(name, &canvas.transform());
        auto& r = o.AddComponent<engine::RectTransform>();
        r.anchor = {0, 0};
        r.anchoredPosition = centre;
        r.sizeDelta = {300, 60};
        o.AddComponent<engine::Image>();
        return o;
    };
    int clicks = 0, backs = 0;
    auto& menu = canvas.AddComponent<engine::Menu>();
    menu.onBack = [&] { ++backs; };
    auto& button = element("Save", {640, 200}).AddComponent<engine::Button>();
    button.onClick.AddListener([&] { ++clicks; });
    auto& field = element("Field", {640, 400}).AddComponent<engine::InputField>();
    e->Frame(1.f / 60);
    ASSERT_EQ(ui.focusedButton(), &button);  // the menu focused its button as it opened

    InputEvent press{InputEvent::PointerDown};
    press.position = {640, 320};  // the field (screen y down)
    InputEvent release = press;
    release.kind = InputEvent::PointerUp;
    input.Feed(press);
    input.Feed(release);
    e->Frame(1.f / 60);
    ASSERT_TRUE(field.focused);
    auto type = [&](Key k, std::uint32_t c) {
        InputEvent down{InputEvent::KeyDown, k};
        input.Feed(down);
        InputEvent text{InputEvent::Text};
        text.codepoint = c;
        if (c) input.Feed(text);
        e->Frame(1.f / 60);
        input.Feed({InputEvent::KeyUp, k});
        e->Frame(1.f / 60);
    };
    type(Key::A, 'A');
    type(Key::Space, ' ');
    type(Key::Up, 0);
    type(Key::B, 'B');
    EXPECT_EQ(field.text, "A B");
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(ui.focusedButton(), &button);
    // Return ends the edit and, the field done, presses the focused button: a name, then Return, sends it.
    type(Key::Return, 0);
    EXPECT_FALSE(field.focused);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(backs, 0);
}

// A field that game code focuses by setting `focused` has the keys only while it
// is shown: switched off, disabled or destroyed it leaves them to the menu.
TEST(UIMenuField, AFieldFocusedByCodeHasTheKeysOnlyWhileShown) {
    struct Case {
        const char* name;
        void (*change)(engine::GameObject& fieldObject, engine::InputField& field);
        bool menuMoves;
    };
    const Case cases[] = {
        {"shown", [](engine::GameObject&, engine::InputField&) {}, false},
        {"object switched off", [](engine::GameObject& o, engine::InputField&) { o.SetActive(false); }, true},
        {"field disabled", [](engine::GameObject&, engine::InputField& f) { f.SetEnabled(false); }, true},
        {"object destroyed", [](engine::GameObject& o, engine::InputField&) { o.engine().Destroy(o); }, true},
        {"focus taken back", [](engine::GameObject&, engine::InputField& f) { f.focused = false; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto e = testing_support::MakeEngine();
        engine::Input& input = e->AddSubsystem<engine::Input>();
        engine::UISystem& ui = e->AddSubsystem<engine::UISystem>(*e, input);
        auto& canvas = e->CreateObject("Canvas");
        auto element = [&](const char* name, glm::vec2 centre) -> engine::GameObject& {
            auto& o = e->CreateObject(name, &canvas.transform());
            auto& r = o.AddComponent<engine::RectTransform>();
            r.anchor = {0, 0};
            r.anchoredPosition = centre;
            r.sizeDelta = {300, 60};
            o.AddComponent<engine::Image>();
            return o;
        };
        canvas.AddComponent<engine::Menu>();
        auto& top = element("Top", {640, 500}).AddComponent<engine::Button>();
        auto& bottom = element("Bottom", {640, 200}).AddComponent<engine::Button>();
        auto& fieldObject = element("Field", {640, 350});
        e->Frame(1.f / 60);   // frames with nothing focused come first, as after a game over
        ASSERT_EQ(ui.focusedButton(), &top);
        auto& field = fieldObject.AddComponent<engine::InputField>();
        field.focused = true;
        e->Frame(1.f / 60);
        c.change(fieldObject, field);
        e->Frame(1.f / 60);
        input.Feed({InputEvent::KeyDown, Key::Down});
        e->Frame(1.f / 60);
        EXPECT_EQ(ui.focusedButton(), c.menuMoves ? &bottom : &top);
    }
}
