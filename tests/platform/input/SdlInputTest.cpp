/*
 * Feeds hand-built SDL events and a virtual gamepad through the SDL translation functions and
 * checks the input events, held keys and axes that Input then reports. The keyboard, mouse and
 * touch tests send their events through one Translate object whose Input and SdlInputState live
 * for the whole test, so a row may depend on the rows before it. The gamepad tests change a
 * virtual device, and Pump carries the change through SDL's event queue into Input. In both paths
 * the events are translated first and BeginFrame is called after, before anything is read back.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "platform/input/Input.hpp"
#include "platform/input/KeyNames.hpp"
#include "platform/input/SdlInput.hpp"

using engine::InputEvent;
using engine::Key;

namespace {

// Key symbol and scancode are set apart so that a case can make them disagree. SDLK_z on
// SDL_SCANCODE_W must give Z, so letters follow the symbol, while SDLK_END on SDL_SCANCODE_KP_1
// must give Keypad1, so keypad digits follow the scancode.
SDL_Event KeyEvent(Uint32 type, SDL_Keycode sym, SDL_Scancode code, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat;
    return e;
}

// Position is in window pixels. Passing SDL_TOUCH_MOUSEID as which marks an event that SDL made up
// from a touch, which must not count as a mouse press too.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.x = x;
    e.button.y = y;
    e.button.button = button;
    e.button.which = which;
    return e;
}

// Here state is the mask of buttons held during the move, such as SDL_BUTTON_LMASK, not a button
// number as in MouseButton.
SDL_Event Motion(int x, int y, Uint32 state, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.state = state;
    e.motion.which = which;
    return e;
}

// Unlike the mouse's pixels, x and y run from 0 to 1 across the screen: 0.5, 0.25 is expected at
// 640,180.
SDL_Event Finger(Uint32 type, SDL_TouchID touch, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// Renders what an SDL event turned into, one word per input event; pointers
// with their id after '#'.
struct Translate {
    engine::Input input;
    engine::SdlInputState state;
    // Acts as a window twice the logical size, so a mouse press at 200,100 must arrive at 100,50.
    engine::ToLogical half = [](glm::vec2 p) { return p * 0.5f; };

    std::string operator()(const SDL_Event& e) {
        engine::TranslateSdlEvent(e, input, half, state);
        // Starts a frame for each event, so the string holds just what this one event produced and
        // an ignored event gives an empty string.
        input.BeginFrame();
        std::string out;
        for (const InputEvent& ie : input.frameEvents()) {
            if (!out.empty()) out += ' ';
            switch (ie.kind) {
                case InputEvent::KeyDown: out += "down:" + std::string(engine::KeyName(ie.key)); break;
                case InputEvent::KeyUp: out += "up:" + std::string(engine::KeyName(ie.key)); break;
                case InputEvent::PointerDown: out += "press#"; break;
                case InputEvent::PointerMove: out += "drag#"; break;
                case InputEvent::PointerUp: out += "release#"; break;
                case InputEvent::Text: out += "text:" + std::to_string(ie.codepoint); break;
                default: out += "axis"; break;
            }
            // The range test relies on PointerDown, PointerMove and PointerUp standing next to
            // each other in the enum. Positions are cut to whole numbers.
            if (ie.kind >= InputEvent::PointerDown && ie.kind <= InputEvent::PointerUp)
                out += std::to_string(int(ie.pointer)) + "@" + std::to_string(int(ie.position.x)) + "," +
                       std::to_string(int(ie.position.y));
        }
        return out;
    }
};

TEST(InputSdlTest, KeyboardMouseAndTextBecomeInputEvents) {
    struct Case {
        const char* what;
        SDL_Event event;
        std::string expected;
    };
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // The two bytes C3 A1 are one UTF-8 character: 3 * 64 + 33 = 225. With n as 110 that makes two
    // Text events, not three.
    std::snprintf(text.text.text, sizeof text.text.text, "%s", "\xC3\xA1n");  // "án"
    // Order matters: the left button is still down from its press when the move with an empty mask
    // is dropped, so the mask of the event decides what is a drag. The release reports its own
    // position, 40,60 halved to 20,30, not that of the last drag.
    const Case cases[] = {
        {"a letter by the letter on the key", KeyEvent(SDL_KEYDOWN, SDLK_z, SDL_SCANCODE_W), "down:Z"},
        {"its release", KeyEvent(SDL_KEYUP, SDLK_z, SDL_SCANCODE_W), "up:Z"},
        {"a repeat is dropped", KeyEvent(SDL_KEYDOWN, SDLK_x, SDL_SCANCODE_X, 1), ""},
        {"arrows", KeyEvent(SDL_KEYDOWN, SDLK_LEFT, SDL_SCANCODE_LEFT), "down:Left"},
        {"keypad digits with Num Lock off", KeyEvent(SDL_KEYDOWN, SDLK_END, SDL_SCANCODE_KP_1), "down:Keypad1"},
        {"keypad 3", KeyEvent(SDL_KEYDOWN, SDLK_KP_3, SDL_SCANCODE_KP_3), "down:Keypad3"},
        {"F11", KeyEvent(SDL_KEYDOWN, SDLK_F11, SDL_SCANCODE_F11), "down:F11"},
        {"keypad enter is Return", KeyEvent(SDL_KEYDOWN, SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER), "down:Return"},
        {"an unmapped key", KeyEvent(SDL_KEYDOWN, SDLK_F5, SDL_SCANCODE_F5), ""},
        {"typed text, one event a character", text, "text:225 text:110"},
        {"left press, in logical pixels", MouseButton(SDL_MOUSEBUTTONDOWN, 200, 100), "press#0@100,50"},
        {"a drag", Motion(300, 120, SDL_BUTTON_LMASK), "drag#0@150,60"},
        {"a move without the button", Motion(300, 120, 0), ""},
        {"the right button", MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT), ""},
        {"a touch's mouse copy", MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID), ""},
        {"left release", MouseButton(SDL_MOUSEBUTTONUP, 40, 60), "release#0@20,30"},
    };
    Translate t;
    for (const Case& c : cases) EXPECT_EQ(t(c.event), c.expected) << c.what;
}

// Fingers are told apart by device and finger; each is a pointer from 1 while it
// is down, the lowest id free, in fractions of the logical screen (1280 x 720).
TEST(InputSdlTest, EveryFingerIsAPointerOfItsOwn) {
    struct Case {
        const char* what;
        SDL_Event event;
        std::string expected;
    };
    // Ids through the table: 7/100 gets 1, 7/200 gets 2 and 8/100 gets 3. Lifting 7/100 frees 1,
    // which 7/300 then takes, and lifting 7/200 frees 2. That leaves 7/300 as 1 and 8/100 as 3.
    const Case cases[] = {
        {"a first finger", Finger(SDL_FINGERDOWN, 7, 100, 0.5f, 0.25f), "press#1@640,180"},
        {"a second while it is down", Finger(SDL_FINGERDOWN, 7, 200, 0.1f, 0.9f), "press#2@128,648"},
        {"the first moves", Finger(SDL_FINGERMOTION, 7, 100, 0.25f, 0.5f), "drag#1@320,360"},
        {"the second moves", Finger(SDL_FINGERMOTION, 7, 200, 0.2f, 0.9f), "drag#2@256,648"},
        {"the mouse beside them", MouseButton(SDL_MOUSEBUTTONDOWN, 20, 20), "press#0@10,10"},
        {"the same finger id on another device", Finger(SDL_FINGERDOWN, 8, 100, 1.f, 1.f), "press#3@1280,720"},
        {"the first lifts", Finger(SDL_FINGERUP, 7, 100, 0.25f, 0.5f), "release#1@320,360"},
        {"its lift is not repeated", Finger(SDL_FINGERUP, 7, 100, 0.25f, 0.5f), ""},
        {"a finger never seen moves", Finger(SDL_FINGERMOTION, 7, 999, 0.5f, 0.5f), ""},
        {"a new finger takes the lowest free id", Finger(SDL_FINGERDOWN, 7, 300, 0.f, 0.f), "press#1@0,0"},
        {"a touch made from the mouse", Finger(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 0, 0.5f, 0.5f), ""},
        {"the second lifts", Finger(SDL_FINGERUP, 7, 200, 0.2f, 0.9f), "release#2@256,648"},
        {"the mouse lets go", MouseButton(SDL_MOUSEBUTTONUP, 20, 20), "release#0@10,10"},
    };
    Translate t;
    for (const Case& c : cases) EXPECT_EQ(t(c.event), c.expected) << c.what;
    EXPECT_EQ(t.state.fingersDown(), 2u);
    // The two fingers still down reach Input together.
    t.input.BeginFrame();
    EXPECT_EQ(t.input.pointers().size(), 2u);
    // Looked up by id, not by position in the list: 3 is found although two pointers remain.
    EXPECT_TRUE(t.input.pointer(1) && t.input.pointer(3));
}

TEST(InputSdlTest, FingersPastTheLastPointerAreIgnoredUntilOneLifts) {
    Translate t;
    const int ids = static_cast<int>(engine::kMaxPointers) - 1;  // 0 is the mouse's
    for (int f = 1; f <= ids; ++f)
        EXPECT_EQ(t(Finger(SDL_FINGERDOWN, 1, f, 0.f, 0.f)), "press#" + std::to_string(f) + "@0,0");
    // With every finger id taken, the press is dropped, and so are the later move and lift of that
    // finger.
    EXPECT_EQ(t(Finger(SDL_FINGERDOWN, 1, 99, 0.f, 0.f)), "");
    EXPECT_EQ(t(Finger(SDL_FINGERMOTION, 1, 99, 0.5f, 0.f)), "");
    EXPECT_EQ(t(Finger(SDL_FINGERUP, 1, 99, 0.5f, 0.f)), "");
    // Finger f got id f above, so lifting finger 4 frees id 4. Finger 99 gets it only by pressing
    // again.
    EXPECT_EQ(t(Finger(SDL_FINGERUP, 1, 4, 0.f, 0.f)), "release#4@0,0");
    EXPECT_EQ(t(Finger(SDL_FINGERDOWN, 1, 99, 0.f, 0.f)), "press#4@0,0");
    EXPECT_EQ(t.state.fingersDown(), std::size_t(ids));
}

// A virtual gamepad through SDL's real game controller path: plugged in, stick,
// d-pad and buttons, unplugged.
struct InputGamepadTest : ::testing::Test {
    engine::Input input;
    engine::SdlInputState state;
    SDL_Joystick* joystick = nullptr;

    void SetUp() override {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) GTEST_SKIP() << SDL_GetError();
        // Axis and button counts match the controller enums, so Axis and Button can pass those
        // values as joystick indices. There are no hats; the d-pad is four buttons.
        int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                              SDL_CONTROLLER_BUTTON_MAX, 0);
        if (index < 0) GTEST_SKIP() << "no virtual gamepad: " << SDL_GetError();
        // The device reaches state as a queued event, so it must be pumped before the gamepad is
        // counted.
        Pump();
        ASSERT_EQ(state.gamepads(), 1u);
        // SDL finds a joystick by instance id only once it is opened, so a non-null result also
        // shows that handling the added device opened it.
        joystick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
        ASSERT_NE(joystick, nullptr);
    }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER); }

    // Setting a virtual axis or button has no effect on Input until this runs: the updates turn
    // device state into events, the loop translates them and BeginFrame starts the frame that
    // shows them. Changes made before one Pump land in the same frame.
    void Pump() {
        SDL_JoystickUpdate();
        SDL_GameControllerUpdate();
        SDL_Event e;
        while (SDL_PollEvent(&e)) engine::TranslateGamepadEvent(e, input, state);
        input.BeginFrame();
    }
    void Axis(SDL_GameControllerAxis a, Sint16 v) { SDL_JoystickSetVirtualAxis(joystick, a, v); }
    void Button(SDL_GameControllerButton b, bool down) { SDL_JoystickSetVirtualButton(joystick, b, down); }
    float H() const { return input.GetAxis("Horizontal"); }
    float V() const { return input.GetAxis("Vertical"); }
};

TEST_F(InputGamepadTest, TheStickAndTheDpadDriveTheAxes) {
    Axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    Axis(SDL_CONTROLLER_AXIS_LEFTY, -32768);  // pushed up
    Pump();
    EXPECT_FLOAT_EQ(H(), 1.f);
    // SDL's y grows downwards and Vertical upwards, so the sign flips. The uneven ends, 32767 and
    // -32768, must both reach a full 1.
    EXPECT_FLOAT_EQ(V(), 1.f);
    Axis(SDL_CONTROLLER_AXIS_LEFTX, 4000);  // inside the dead zone
    Axis(SDL_CONTROLLER_AXIS_LEFTY, 16384);  // half down, past the dead zone
    Pump();
    EXPECT_FLOAT_EQ(H(), 0.f);
    // Raw 16384 is half of the range, yet the result must be smaller than 0.5 in size, so the
    // value is not passed on as it is once past the dead zone.
    EXPECT_LT(V(), -0.2f);
    EXPECT_GT(V(), -0.5f);
    Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);  // the d-pad wins while held
    Pump();
    EXPECT_FLOAT_EQ(H(), -1.f);
    Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
    Axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    Pump();
    EXPECT_FLOAT_EQ(H(), 0.f);
    EXPECT_FLOAT_EQ(V(), 0.f);
}

TEST_F(InputGamepadTest, ButtonsAreKeysOfTheirOwnAndLetGoWhenUnplugged) {
    const std::pair<SDL_GameControllerButton, Key> map[] = {
        {SDL_CONTROLLER_BUTTON_A, Key::PadA},         {SDL_CONTROLLER_BUTTON_X, Key::PadX},
        {SDL_CONTROLLER_BUTTON_B, Key::PadB},         {SDL_CONTROLLER_BUTTON_Y, Key::PadY},
        {SDL_CONTROLLER_BUTTON_START, Key::PadStart}, {SDL_CONTROLLER_BUTTON_DPAD_UP, Key::PadUp},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, Key::PadLeft}};
    // GetKeyDown and GetKeyUp report changes of the current frame, so press and release each need
    // a Pump of their own.
    for (auto [button, key] : map) {
        Button(button, true);
        Pump();
        EXPECT_TRUE(input.GetKeyDown(key)) << engine::KeyName(key);
        Button(button, false);
        Pump();
        EXPECT_TRUE(input.GetKeyUp(key)) << engine::KeyName(key);
    }
    Button(SDL_CONTROLLER_BUTTON_A, true);
    Axis(SDL_CONTROLLER_AXIS_LEFTX, -32768);
    Pump();
    // Makes sure the key is held first; otherwise the check after unplugging would pass without
    // proving anything.
    ASSERT_TRUE(input.GetKey(Key::PadA));
    // A and the stick are left held on purpose: no release is sent, so letting go has to come from
    // handling the removal.
    SDL_JoystickDetachVirtual(0);
    Pump();
    EXPECT_EQ(state.gamepads(), 0u);
    EXPECT_FALSE(input.GetKey(Key::PadA));  // nothing stays held by a gamepad that is gone
    EXPECT_FLOAT_EQ(H(), 0.f);
}

}  // namespace
