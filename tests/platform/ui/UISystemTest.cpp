#include <gtest/gtest.h>

#include "platform/Behaviour.hpp"
#include "platform/GameObject.hpp"
#include "platform/input/Input.hpp"
#include "platform/ui/UI.hpp"
#include "platform/ui/UISystem.hpp"
#include "support/TestEngine.hpp"

using engine::InputEvent;
using engine::Key;

namespace {

// A behaviour with a method the scene binds a button to by name.
class Menu : public engine::Behaviour {
public:
    Menu() { Expose("Jugar", [this] { ++plays; }); }
    int plays = 0;
};

// A canvas over the 1280 x 720 screen. Screen pixels have y down, UI pixels y up.
struct UIRouting : ::testing::Test {
    std::unique_ptr<engine::Engine> engine = testing_support::MakeEngine();
    engine::Input& input = engine->AddSubsystem<engine::Input>();
    engine::UISystem& ui = engine->AddSubsystem<engine::UISystem>(*engine, input);
    engine::GameObject& canvas = engine->CreateObject("Canvas");

    engine::GameObject& Element(std::string name, glm::vec2 centre, glm::vec2 size, engine::GameObject* parent = nullptr) {
        auto& o = engine->CreateObject(std::move(name), &(parent ? *parent : canvas).transform());
        auto& r = o.AddComponent<engine::RectTransform>();
        r.anchor = {0, 0};
        r.anchoredPosition = centre;
        r.sizeDelta = size;
        return o;
    }
    engine::Button& MakeButton(std::string name, glm::vec2 centre, int* clicks) {
        auto& o = Element(std::move(name), centre, {100, 40});
        o.AddComponent<engine::Image>();
        auto& b = o.AddComponent<engine::Button>();
        b.onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }
    // UI point to screen point.
    static glm::vec2 Screen(glm::vec2 ui) { return {ui.x, 720.f - ui.y}; }
    void Send(InputEvent::Kind kind, glm::vec2 ui, engine::PointerId pointer = 0) {
        InputEvent e{kind};
        e.position = Screen(ui);
        e.pointer = pointer;
        input.Feed(e);
    }
    void Frame() { engine->Frame(1.f / 60); }
    void Tap(glm::vec2 ui) {
        Send(InputEvent::PointerDown, ui);
        Frame();
        Send(InputEvent::PointerUp, ui);
        Frame();
    }
};

TEST_F(UIRouting, PressAndReleaseOverAButtonClicksIt) {
    int a = 0, b = 0;
    MakeButton("A", {200, 100}, &a);
    MakeButton("B", {400, 100}, &b);
    Tap({210, 110});
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    Tap({700, 100});   // nothing there
    Tap({251, 100});   // just outside A's right edge
    EXPECT_EQ(a, 1);
    // Down on A and up on B is no click for either; down and up in one frame is.
    Send(InputEvent::PointerDown, {200, 100});
    Frame();
    Send(InputEvent::PointerUp, {400, 100});
    Frame();
    Send(InputEvent::PointerDown, {400, 100});
    Send(InputEvent::PointerUp, {400, 100});
    Frame();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
}

TEST_F(UIRouting, OnlyInteractableSwitchedOnButtonsClick) {
    int clicks = 0;
    auto& button = MakeButton("A", {200, 100}, &clicks);
    button.interactable = false;
    Tap({200, 100});
    EXPECT_EQ(clicks, 0);
    button.interactable = true;
    button.gameObject().SetActive(false);
    Tap({200, 100});
    EXPECT_EQ(clicks, 0);
    button.gameObject().SetActive(true);
    canvas.SetActive(false);
    Tap({200, 100});
    EXPECT_EQ(clicks, 0);
    canvas.SetActive(true);
    button.SetEnabled(false);
    Tap({200, 100});
    EXPECT_EQ(clicks, 0);
    button.SetEnabled(true);
    // Made uninteractable between press and release: no click.
    Send(InputEvent::PointerDown, {200, 100});
    Frame();
    button.interactable = false;
    Send(InputEvent::PointerUp, {200, 100});
    Frame();
    EXPECT_EQ(clicks, 0);
    button.interactable = true;
    Tap({200, 100});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UIRouting, TopmostElementTakesThePress) {
    int under = 0, over = 0;
    MakeButton("Under", {200, 100}, &under);
    MakeButton("Over", {240, 100}, &over);     // overlaps Under's right part, created later
    Tap({230, 100});
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 0);
    // A higher sortingOrder brings Under to the front.
    canvas.transform().Find("Under")->gameObject().GetComponent<engine::RectTransform>()->sortingOrder = 1;
    Tap({230, 100});
    EXPECT_EQ(under, 1);
    // A panel over both swallows the press; made see-through for pointers, it does not.
    auto& panel = Element("Panel", {640, 360}, {1280, 720});
    panel.GetComponent<engine::RectTransform>()->sortingOrder = 5;
    auto& image = panel.AddComponent<engine::Image>();
    Tap({230, 100});
    EXPECT_EQ(under + over, 2);
    EXPECT_TRUE(ui.pointerOverUI());
    image.raycastTarget = false;
    Tap({230, 100});
    EXPECT_EQ(under, 2);
}

TEST_F(UIRouting, PressOnALabelCountsForItsButtonAndBindingsCallByName) {
    int clicks = 0;
    auto& button = MakeButton("Jugar", {640, 300}, &clicks);
    auto& label = Element("Texto", {50, 20}, {100, 40}, &button.gameObject());
    label.AddComponent<engine::Image>();   // a picture on the button catches the pointer too
    auto& menu = engine->CreateObject("LevelManager").AddComponent<Menu>();
    button.onClick.AddPersistent(menu, "Jugar");
    button.onClick.AddPersistent(menu, "NoSuchMethod");
    Tap({640, 300});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(menu.plays, 1);
    EXPECT_TRUE(engine->log().Contains("NoSuchMethod"));

    // Closures come and go; the scene's bindings stay.
    auto id = button.onClick.AddListener([&] { clicks += 10; });
    Tap({640, 300});
    EXPECT_EQ(clicks, 12);
    button.onClick.RemoveListener(id);
    Tap({640, 300});
    EXPECT_EQ(clicks, 13);
    button.onClick.RemoveAllListeners();
    Tap({640, 300});
    EXPECT_EQ(clicks, 13);
    EXPECT_EQ(menu.plays, 4);

    // A destroyed target is skipped, not called through a dangling pointer.
    engine->Destroy(menu.gameObject());
    Frame();
    EXPECT_TRUE(button.Click());
}

TEST_F(UIRouting, JoystickFollowsTheDragWithinItsRadius) {
    auto& o = Element("Joystick", {200, 200}, {200, 200});
    auto& stick = o.AddComponent<engine::Joystick>();
    stick.radius = 50;
    EXPECT_EQ(stick.value, glm::vec2(0.f));

    struct Step {
        InputEvent::Kind kind;
        glm::vec2 at;        // UI pixels
        glm::vec2 value;
        bool held;
    } steps[] = {
        {InputEvent::PointerDown, {225, 200}, {0.5f, 0.f}, true},
        {InputEvent::PointerMove, {200, 160}, {0.f, -0.8f}, true},    // down on the screen is negative
        {InputEvent::PointerMove, {400, 200}, {1.f, 0.f}, true},      // past the radius: clamped
        {InputEvent::PointerMove, {300, 300}, {0.70710677f, 0.70710677f}, true},
        {InputEvent::PointerMove, {1000, 600}, {0.89442719f, 0.44721360f}, true},  // off the rectangle, still held
        {InputEvent::PointerUp, {1000, 600}, {0.f, 0.f}, false},
        {InputEvent::PointerMove, {150, 200}, {0.f, 0.f}, false},     // not held: ignored
        {InputEvent::PointerDown, {500, 200}, {0.f, 0.f}, false},     // pressed elsewhere: not grabbed
        {InputEvent::PointerMove, {175, 200}, {0.f, 0.f}, false},
        {InputEvent::PointerUp, {175, 200}, {0.f, 0.f}, false},
    };
    for (const Step& s : steps) {
        Send(s.kind, s.at);
        Frame();
        EXPECT_NEAR(stick.Horizontal(), s.value.x, 1e-5f) << s.at.x << "," << s.at.y;
        EXPECT_NEAR(stick.Vertical(), s.value.y, 1e-5f) << s.at.x << "," << s.at.y;
        EXPECT_EQ(stick.held, s.held);
    }

    // Switched off while held, it lets go.
    Send(InputEvent::PointerDown, {240, 200});
    Frame();
    EXPECT_GT(stick.Horizontal(), 0.f);
    o.SetActive(false);
    Frame();
    EXPECT_EQ(stick.value, glm::vec2(0.f));
    EXPECT_FALSE(stick.held);
}

// One thumb on the joystick, the other on the buttons.
TEST_F(UIRouting, EachPointerIsRoutedOnItsOwn) {
    auto& stick = Element("Joystick", {200, 200}, {200, 200}).AddComponent<engine::Joystick>();
    stick.radius = 50;
    int jumps = 0, throws = 0;
    MakeButton("Saltar", {1000, 100}, &jumps);
    MakeButton("Platano", {1150, 100}, &throws);

    struct Step {
        const char* what;
        engine::PointerId pointer;
        InputEvent::Kind kind;
        glm::vec2 at;  // UI pixels
        glm::vec2 value;
        bool held;
        int jumps, throws;
    } steps[] = {
        {"a finger takes the joystick", 1, InputEvent::PointerDown, {225, 200}, {0.5f, 0.f}, true, 0, 0},
        {"another presses a button", 2, InputEvent::PointerDown, {1000, 100}, {0.5f, 0.f}, true, 0, 0},
        {"and lifts over it: a click", 2, InputEvent::PointerUp, {1000, 100}, {0.5f, 0.f}, true, 1, 0},
        {"the joystick's finger still drives it", 1, InputEvent::PointerMove, {200, 240}, {0.f, 0.8f}, true, 1, 0},
        {"a third finger on the held joystick does not take it", 3, InputEvent::PointerDown, {150, 200},
         {0.f, 0.8f}, true, 1, 0},
        {"nor do its moves", 3, InputEvent::PointerMove, {250, 200}, {0.f, 0.8f}, true, 1, 0},
        {"nor its lift", 3, InputEvent::PointerUp, {250, 200}, {0.f, 0.8f}, true, 1, 0},
        {"the mouse presses the other button", 0, InputEvent::PointerDown, {1150, 100}, {0.f, 0.8f}, true, 1, 0},
        {"a finger lifting over it is not the mouse", 2, InputEvent::PointerUp, {1150, 100}, {0.f, 0.8f}, true, 1,
         0},
        {"the mouse lifting over it is", 0, InputEvent::PointerUp, {1150, 100}, {0.f, 0.8f}, true, 1, 1},
        {"the joystick's finger lifts", 1, InputEvent::PointerUp, {200, 240}, {0.f, 0.f}, false, 1, 1},
        {"another finger may take it now", 2, InputEvent::PointerDown, {175, 200}, {-0.5f, 0.f}, true, 1, 1},
    };
    for (const Step& s : steps) {
        Send(s.kind, s.at, s.pointer);
        Frame();
        EXPECT_NEAR(stick.Horizontal(), s.value.x, 1e-5f) << s.what;
        EXPECT_NEAR(stick.Vertical(), s.value.y, 1e-5f) << s.what;
        EXPECT_EQ(stick.held, s.held) << s.what;
        EXPECT_EQ(jumps, s.jumps) << s.what;
        EXPECT_EQ(throws, s.throws) << s.what;
    }
}

// A tap and a drag in the same frame, by two fingers, each keep their own.
TEST_F(UIRouting, PointersInOneFrameKeepApart) {
    auto& stick = Element("Joystick", {200, 200}, {200, 200}).AddComponent<engine::Joystick>();
    stick.radius = 50;
    int jumps = 0;
    MakeButton("Saltar", {1000, 100}, &jumps);
    Send(InputEvent::PointerDown, {200, 150}, 4);
    Send(InputEvent::PointerDown, {1000, 100}, 7);
    Send(InputEvent::PointerMove, {990, 110}, 7);
    Send(InputEvent::PointerUp, {990, 110}, 7);
    Frame();
    EXPECT_EQ(jumps, 1);
    EXPECT_TRUE(stick.held);
    EXPECT_NEAR(stick.Vertical(), -1.f, 1e-5f);
    // A pointer pressed again without its release starts afresh: off the joystick, it lets go.
    Send(InputEvent::PointerDown, {600, 600}, 4);
    Frame();
    EXPECT_FALSE(stick.held);
    EXPECT_EQ(stick.value, glm::vec2(0.f));
}

TEST_F(UIRouting, TypingGoesToTheFocusedField) {
    auto& a = Element("Nombre", {300, 300}, {200, 40}).AddComponent<engine::InputField>();
    auto& b = Element("Otro", {300, 200}, {200, 40}).AddComponent<engine::InputField>();
    std::vector<std::string> ended;
    a.onEndEdit = [&](const std::string& t) { ended.push_back("a:" + t); };
    b.onEndEdit = [&](const std::string& t) { ended.push_back("b:" + t); };
    auto type = [&](std::initializer_list<std::uint32_t> cps) {
        for (auto cp : cps) {
            InputEvent e{InputEvent::Text};
            e.codepoint = cp;
            input.Feed(e);
        }
    };
    auto key = [&](Key k) {
        InputEvent down{InputEvent::KeyDown}, up{InputEvent::KeyUp};
        down.key = up.key = k;
        input.Feed(down);
        input.Feed(up);
    };

    type({'x'});   // nothing focused: lost
    Frame();
    Tap({300, 300});
    EXPECT_TRUE(a.focused);
    // Order within a frame is kept: "Jox", erase, "é".
    type({'J', 'o', 'x'});
    key(Key::Backspace);
    type({0xE9});
    Frame();
    EXPECT_EQ(a.text, "Joé");
    Tap({300, 200});   // focus moves: the first edit ends
    EXPECT_FALSE(a.focused);
    EXPECT_TRUE(b.focused);
    type({'1'});
    key(Key::Return);
    type({'2'});        // after Return nothing is focused
    Frame();
    EXPECT_EQ(b.text, "1");
    EXPECT_FALSE(b.focused);
    // Game code may focus a field itself; a press elsewhere ends its edit.
    a.focused = true;
    type({'!'});
    Frame();
    Tap({900, 600});
    EXPECT_EQ(a.text, "Joé!");
    EXPECT_FALSE(a.focused);
    EXPECT_EQ(ended, (std::vector<std::string>{"a:Joé", "b:1", "a:Joé!"}));
}

}  // namespace

// At a bigger UI size a tap hits what is drawn, and pointer handlers hear the
// place in their canvas's pixels (the screen's divided by its factor).
TEST_F(UIRouting, AtABiggerUISizeTapsHitWhatIsDrawn) {
    canvas.AddComponent<engine::CanvasScaler>().scaleFactor = 1.5f;
    int clicks = 0;
    MakeButton("A", {200, 100}, &clicks);   // drawn 150 x 60 about (300, 150)
    Tap({300, 150});
    Tap({370, 175});                         // near the drawn corner, outside the 100% place
    EXPECT_EQ(clicks, 2);
    Tap({160, 90});                          // only in its 100% place
    Tap({376, 150});                         // just past its drawn right edge
    EXPECT_EQ(clicks, 2);

    auto& area = Element("area", {640, 360}, {400, 300});
    area.AddComponent<engine::Image>();
    std::vector<glm::vec2> heard;
    auto& events = area.AddComponent<engine::PointerEvents>();
    events.onPointerDown.push_back([&heard](const engine::PointerEventData& e) { heard.push_back(e.position); });
    events.onDrag.push_back([&heard](const engine::PointerEventData& e) { heard.push_back(e.position); });
    Send(InputEvent::PointerDown, {960, 540});
    Frame();
    Send(InputEvent::PointerMove, {900, 600});
    Frame();
    Send(InputEvent::PointerUp, {900, 600});
    Frame();
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_NEAR(heard[0].x, 640, 1e-3f);
    EXPECT_NEAR(heard[0].y, 360, 1e-3f);
    EXPECT_NEAR(heard[1].x, 600, 1e-3f);
    EXPECT_NEAR(heard[1].y, 400, 1e-3f);
}
