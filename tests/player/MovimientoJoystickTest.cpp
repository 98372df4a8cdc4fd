#include "player/MovimientoJoystick.hpp"

#include <gtest/gtest.h>

#include "content/MenuWidgets.hpp"
#include "content/play/JoystickContent.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/input/Input.hpp"
#include "platform/ui/UI.hpp"
#include "platform/ui/UISystem.hpp"
#include "support/TestEngine.hpp"

using engine::InputEvent;

namespace {

// The phone layout's joystick on a canvas, driven by pointer events as a finger would.
struct JoystickTactil : ::testing::Test {
    std::unique_ptr<engine::Engine> e = testing_support::MakeEngine();
    engine::Input& input = e->AddSubsystem<engine::Input>();
    engine::UISystem& ui = e->AddSubsystem<engine::UISystem>(*e, input);
    engine::GameObject& canvas = content::MakeCanvas(*e);
    engine::GameObject& area = content::play::AddJoystickTactil(*e, canvas, nullptr);
    MovimientoJoystick& m = *area.GetComponent<MovimientoJoystick>();
    engine::Joystick& control = *area.GetComponent<engine::Joystick>();

    JoystickTactil() { e->Frame(1.f / 60); }

    // UI pixels (y up) as the screen sends them (y down).
    void Dedo(InputEvent::Kind kind, glm::vec2 ui, engine::PointerId id = 1) {
        input.Feed({.kind = kind, .position = {ui.x, 720.f - ui.y}, .pointer = id});
        e->Frame(1.f / 60);
    }
    glm::vec2 En(const char* nombre) const {
        return e->Find(nombre)->GetComponent<engine::RectTransform>()->anchoredPosition;
    }
};

}  // namespace

TEST_F(JoystickTactil, KnobFollowsTheFingerWithinItsReachAndTheControlAgrees) {
    const glm::vec2 casa = En("JoystickBG");
    const float radio = m.radius();
    ASSERT_GT(radio, 0.f);
    const glm::vec2 toque{300.f, 240.f};
    Dedo(InputEvent::PointerDown, toque);
    EXPECT_EQ(En("JoystickBG"), toque);
    EXPECT_EQ(En("JoystickPomo"), toque);

    struct Caso {
        glm::vec2 hasta;       // the finger, from the touch point
        glm::vec2 pomo;        // the knob, from the touch point
        glm::vec2 vector;      // joystickVec
    };
    const Caso casos[] = {
        {{radio * 3.f, 0.f}, {radio, 0.f}, {1.f, 0.f}},      // beyond the reach: on the circle, that way
        {{0.f, -radio * 2.f}, {0.f, -radio}, {0.f, -1.f}},
        {{-0.54f * radio, -0.72f * radio}, {-0.54f * radio, -0.72f * radio}, {-0.6f, -0.8f}},  // within: under the finger
        {{0.f, 0.f}, {0.f, 0.f}, {0.f, 0.f}},                // back on the touch point
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.hasta.x << "," << c.hasta.y);
        Dedo(InputEvent::PointerMove, toque + c.hasta);
        const glm::vec2 pomo = En("JoystickPomo") - toque;
        EXPECT_NEAR(glm::distance(pomo, c.pomo), 0.f, 1e-3f);
        EXPECT_NEAR(glm::distance(m.joystickVec, c.vector), 0.f, 1e-5f);
        EXPECT_EQ(En("JoystickBG"), toque);  // the background stays where the finger went down
        // The control the lifeguard reads points the same way, full tilt at the knob's reach.
        EXPECT_NEAR(glm::distance(control.value, pomo / radio), 0.f, 1e-4f);
    }

    Dedo(InputEvent::PointerMove, toque + glm::vec2(20.f, 0.f));
    Dedo(InputEvent::PointerUp, {1000.f, 600.f});  // lifted far away
    EXPECT_EQ(m.joystickVec, glm::vec2(0.f));
    EXPECT_EQ(En("JoystickBG"), casa);
    EXPECT_EQ(En("JoystickPomo"), casa);
    EXPECT_EQ(control.value, glm::vec2(0.f));
    EXPECT_FALSE(control.held);
}

TEST_F(JoystickTactil, AFingerOutsideTheAreaOrASecondFingerDoesNotMoveIt) {
    const glm::vec2 casa = En("JoystickBG");
    Dedo(InputEvent::PointerDown, {900.f, 500.f});  // on the sea, beyond the area
    EXPECT_EQ(En("JoystickBG"), casa);
    Dedo(InputEvent::PointerUp, {900.f, 500.f});

    const glm::vec2 toque{200.f, 200.f};
    Dedo(InputEvent::PointerDown, toque, 1);
    Dedo(InputEvent::PointerDown, {100.f, 100.f}, 2);  // a second finger in the area: the first keeps it
    Dedo(InputEvent::PointerMove, {120.f, 120.f}, 2);
    EXPECT_EQ(En("JoystickBG"), toque);
    EXPECT_EQ(m.joystickVec, glm::vec2(0.f));
    Dedo(InputEvent::PointerUp, {120.f, 120.f}, 2);
    EXPECT_TRUE(control.held);
    Dedo(InputEvent::PointerMove, toque + glm::vec2(0.f, 30.f), 1);
    EXPECT_NEAR(m.joystickVec.y, 1.f, 1e-6f);
}

TEST_F(JoystickTactil, SwitchedOffWhileHeldItGoesHome) {
    const glm::vec2 casa = En("JoystickBG");
    Dedo(InputEvent::PointerDown, {250.f, 250.f});
    Dedo(InputEvent::PointerMove, {290.f, 250.f});
    area.SetActive(false);  // the game over hides the controls under the finger
    e->Frame(1.f / 60);
    area.SetActive(true);
    EXPECT_EQ(En("JoystickBG"), casa);
    EXPECT_EQ(En("JoystickPomo"), casa);
    EXPECT_EQ(m.joystickVec, glm::vec2(0.f));
}
