#include <gtest/gtest.h>

#include "platform/GameObject.hpp"
#include "platform/input/Input.hpp"
#include "platform/ui/UI.hpp"
#include "platform/ui/UISystem.hpp"
#include "support/TestEngine.hpp"

using engine::InputEvent;
using engine::Key;

namespace {

// A menu of buttons laid out on a 1280 x 720 canvas (UI pixels, y up):
//   A B
//   C D     and E below C, not interactable
struct MenuFixture : ::testing::Test {
    // The order of these members matters, as they are initialised from top to bottom: input and ui
    // need the engine, and panel is made by Element, which uses e.
    std::unique_ptr<engine::Engine> e = testing_support::MakeEngine();
    engine::Input& input = e->AddSubsystem<engine::Input>();
    engine::UISystem& ui = e->AddSubsystem<engine::UISystem>(*e, input);
    engine::GameObject& canvas = e->CreateObject("Canvas");
    engine::GameObject& panel = Element(canvas, "Menu", {640, 360}, {1280, 720});
    engine::Menu& menu = panel.AddComponent<engine::Menu>();
    std::map<std::string, int> clicks;
    int backs = 0;

    MenuFixture() {
        menu.onBack = [this] { ++backs; };
        // Creation order decides which button is first and how Tab walks. The first entry spells
        // out std::pair so that the list's type can be deduced.
        for (auto [name, at] : {std::pair{"A", glm::vec2(500, 500)}, {"B", {800, 500}}, {"C", {500, 300}},
                                {"D", {800, 300}}, {"E", {500, 100}}})
            MakeButton(name, at);
        Button("E").interactable = false;
    }
    engine::GameObject& Element(engine::GameObject& parent, std::string name, glm::vec2 centre, glm::vec2 size) {
        auto& o = e->CreateObject(std::move(name), &parent.transform());
        auto& r = o.AddComponent<engine::RectTransform>();
        // Positions count from the parent's bottom left corner. The panel fills the canvas, so for
        // its buttons they are also canvas positions.
        r.anchor = {0, 0};
        r.anchoredPosition = centre;
        r.sizeDelta = size;
        return o;
    }
    void MakeButton(const std::string& name, glm::vec2 at) {
        auto& o = Element(panel, name, at, {200, 60});
        o.AddComponent<engine::Image>();
        // The name is captured by value because the parameter is gone by the time of a click. The
        // map gains an entry only on a click or a lookup, so an empty map proves that no button
        // fired.
        o.AddComponent<engine::Button>().onClick.AddListener([this, name] { ++clicks[name]; });
    }
    // The object must exist and carry a Button: neither pointer is checked.
    engine::Button& Button(const std::string& name) { return *e->Find(name)->GetComponent<engine::Button>(); }
    std::string Focused() const {
        engine::Button* b = ui.focusedButton();
        return b ? b->gameObject().name.str() : std::string("-");
    }
    // Down and up go into separate frames, and the key ends released, so pressing the same key
    // again counts as a new press.
    void Press(Key k) {
        input.Feed({InputEvent::KeyDown, k});
        e->Frame(1.f / 60);
        input.Feed({InputEvent::KeyUp, k});
        e->Frame(1.f / 60);
    }
};

}  // namespace

TEST_F(MenuFixture, ArrowsAndTheDpadMoveTheFocusToTheNearestButtonThatWay) {
    e->Frame(1.f / 60);
    EXPECT_EQ(Focused(), "A");  // a menu that opens focuses its first button
    struct Paso {
        Key key;
        const char* focused;
    };
    // Tab goes in creation order and wraps: from B to C, then D, then past E, which is not
    // interactable, to A.
    const Paso pasos[] = {
        {Key::Right, "B"}, {Key::Right, "B"},  // nothing further right: it stays
        {Key::Down, "D"},  {Key::Left, "C"},
        {Key::Down, "C"},                      // E cannot be pressed: skipped
        {Key::PadUp, "A"}, {Key::PadRight, "B"}, {Key::Tab, "C"}, {Key::Tab, "D"}, {Key::Tab, "A"},
    };
    for (const Paso& p : pasos) {
        Press(p.key);
        EXPECT_EQ(Focused(), p.focused);
    }
    EXPECT_TRUE(Button("A").focused);
    EXPECT_FALSE(Button("B").focused);
}

TEST_F(MenuFixture, PressAndBackKeysWorkTheFocusedButtonAndTheMenu) {
    e->Frame(1.f / 60);
    Press(Key::Return);
    Press(Key::Down);
    // Down moved the focus from A to C, and a click leaves it there, so Space and PadA both count
    // for C.
    Press(Key::Space);
    Press(Key::PadA);
    EXPECT_EQ(clicks["A"], 1);
    EXPECT_EQ(clicks["C"], 2);
    Press(Key::Escape);
    Press(Key::PadB);
    EXPECT_EQ(backs, 2);
}

TEST_F(MenuFixture, KeysBelongToThePlayWhenNoMenuIsShownAndToTheFrontmostOtherwise) {
    // Switched off before the first frame, so the menu has not taken any focus yet.
    panel.SetActive(false);
    e->Frame(1.f / 60);
    Press(Key::Return);
    Press(Key::Escape);
    EXPECT_EQ(Focused(), "-");
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(backs, 0);
    EXPECT_FALSE(ui.backTaken());

    panel.SetActive(true);
    auto& over = Element(canvas, "Dialogo", {640, 360}, {400, 300});
    auto& dialogo = over.AddComponent<engine::Menu>();
    dialogo.order = 5;
    int okays = 0;
    // Relative to the dialog, whose bottom left corner is at (440, 210), so OK sits at the canvas
    // centre, (640, 360).
    auto& ok = Element(over, "OK", {200, 150}, {100, 40});
    ok.AddComponent<engine::Image>();
    ok.AddComponent<engine::Button>().onClick.AddListener([&okays] { ++okays; });
    e->Frame(1.f / 60);
    EXPECT_EQ(Focused(), "OK");  // the dialog is in front: the menu behind gets no keys
    // A and C lie further left, but in the menu behind. The focus must stay on OK for the next
    // Return to count.
    Press(Key::Left);
    Press(Key::Return);
    EXPECT_EQ(okays, 1);
    EXPECT_TRUE(clicks.empty());
    over.SetActive(false);
    e->Frame(1.f / 60);
    EXPECT_EQ(Focused(), "A");  // back to the menu behind, from its first button
}

TEST_F(MenuFixture, ButtonsShowHoverAndPressUnderThePointer) {
    // Flips y, as events use screen pixels: UI (500, 300) is screen (500, 420).
    auto screen = [](glm::vec2 ui) { return glm::vec2(ui.x, 720.f - ui.y); };
    ui.SetHover(screen({500, 500}));
    EXPECT_TRUE(Button("A").hovered);
    ui.SetHover(screen({800, 500}));
    EXPECT_FALSE(Button("A").hovered);
    EXPECT_TRUE(Button("B").hovered);
    ui.SetHover(std::nullopt);
    EXPECT_FALSE(Button("B").hovered);

    input.Feed({.kind = InputEvent::PointerDown, .position = screen({500, 300})});
    e->Frame(1.f / 60);
    EXPECT_TRUE(Button("C").pressed);
    input.Feed({.kind = InputEvent::PointerMove, .position = screen({100, 100})});
    e->Frame(1.f / 60);
    EXPECT_FALSE(Button("C").pressed);  // slid off: it would not click
    // C spans x 400 to 600, so this is over it again. Sliding off only suspends the press, and the
    // release below still clicks.
    input.Feed({.kind = InputEvent::PointerMove, .position = screen({510, 300})});
    e->Frame(1.f / 60);
    EXPECT_TRUE(Button("C").pressed);
    input.Feed({.kind = InputEvent::PointerUp, .position = screen({510, 300})});
    e->Frame(1.f / 60);
    EXPECT_FALSE(Button("C").pressed);
    EXPECT_EQ(clicks["C"], 1);
}

// One highlight at a time: the mouse on another button hides the focus frame
// (the focus stays where it is: a hover changes nothing), and a key that moves
// the focus brings the frame back and takes the hover away.
TEST_F(MenuFixture, TheHoverAndTheFocusFrameNeverShowOnTwoButtons) {
    auto screen = [](glm::vec2 ui) { return glm::vec2(ui.x, 720.f - ui.y); };
    auto resaltados = [this] {
        int n = 0;
        for (const char* b : {"A", "B", "C", "D"}) {
            const bool marco = Button(b).focused && Button(b).focusShown;
            n += marco || Button(b).hovered;
        }
        return n;
    };
    e->Frame(1.f / 60);  // the menu opens on A
    ASSERT_EQ(Focused(), "A");
    EXPECT_EQ(resaltados(), 1);
    ui.SetHover(screen({800, 500}));  // the mouse on B
    EXPECT_TRUE(Button("B").hovered);
    EXPECT_FALSE(Button("A").focusShown);
    EXPECT_EQ(Focused(), "A");
    EXPECT_EQ(resaltados(), 1);
    ui.SetHover(screen({500, 500}));  // onto the focused one: one button, both looks
    EXPECT_TRUE(Button("A").focusShown && Button("A").hovered);
    ui.SetHover(screen({800, 300}));  // D
    Press(Key::Down);                 // the keys take over: A to C
    EXPECT_EQ(Focused(), "C");
    EXPECT_TRUE(Button("C").focusShown);
    EXPECT_FALSE(Button("D").hovered);
    EXPECT_EQ(resaltados(), 1);
    ui.SetHover(screen({802, 300}));  // the mouse moves again
    EXPECT_TRUE(Button("D").hovered);
    EXPECT_EQ(resaltados(), 1);
    Press(Key::Return);
    EXPECT_EQ(clicks["C"], 1);  // the keys still press the focus, shown or not
}
