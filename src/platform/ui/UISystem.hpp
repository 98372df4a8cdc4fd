#pragma once
#include <array>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/Ref.hpp"
#include "platform/Subsystem.hpp"
#include "platform/input/Input.hpp"
#include "platform/ui/UILayout.hpp"

namespace engine {

class Button;
class Engine;
class InputField;
class Joystick;
class Menu;
class PointerEvents;

// Routes this frame's input to the user interface, right after Input took it in.
// Each pointer is followed on its own, so one thumb can hold the joystick while
// the other taps buttons:
//  - a pointer pressed and released over the same Button clicks it (when it is
//    interactable and switched on); the topmost element under the pointer wins
//    and a press over a child counts for the nearest Button, field or joystick above;
//  - a press on an InputField focuses it, a press anywhere else ends its edit;
//    typed characters, Backspace and Return go to the focused field;
//  - a press on a Joystick drags its knob until that pointer is released; a
//    joystick already held by another pointer stays with it;
//  - a press on an element with PointerEvents (or a child of one) calls its
//    press handlers, then its drag handlers on that pointer's every move and its
//    release handlers when the pointer lifts; one held by another pointer stays
//    with it. A Joystick and PointerEvents on one element both follow the press.
// Elements that catch the pointer: Images with raycastTarget, Buttons, fields,
// joysticks, pointer handlers.
// Keys work the frontmost Menu shown (see Menu): focus, press and back; while a
// text field is being typed in, only back does (the rest is typing). Buttons
// show their state: `hovered` under the mouse (the window gives its position
// with SetHover; a hover changes nothing else), `pressed` while a pointer that
// went down on it is still over it, and `focused`. One highlight shows at a
// time: the mouse on another button hides the focus frame (`focusShown`), and
// the next key that moves the focus takes the hover away until the mouse moves.
class UISystem : public Subsystem {
public:
    UISystem(Engine& engine, Input& input) : engine_(engine), input_(input) {}
    void BeginFrame() override;
    void SceneUnloaded() override;

    // Whether the last press, of any pointer, landed on the user interface (so the game can ignore it).
    bool pointerOverUI() const { return pointerOverUI_; }
    InputField* focusedField();

    void SetHover(std::optional<glm::vec2> screen);
    void AddMenu(Menu& m) { menus_.push_back(&m); }
    void RemoveMenu(Menu& m) { std::erase(menus_, &m); }
    void AddField(InputField& f) { fields_.push_back(&f); }
    void RemoveField(InputField& f) { std::erase(fields_, &f); }
    Menu* frontMenu() const;
    Button* focusedButton() const { return focusedButton_.get(); }
    void FocusButton(Button* b);
    // Whether a menu took this frame's back key (so play does not take it too).
    bool backTaken() const { return backTaken_; }
    // While set, keys go to whoever set it (a key being rebound): menus take none,
    // and the back key counts as taken.
    void CaptureKeys(bool on) { keysCaptured_ = on; }

private:
    struct Hit {
        bool any = false;
        Button* button = nullptr;
        InputField* field = nullptr;
        Joystick* joystick = nullptr;
        PointerEvents* events = nullptr;
    };
    // What one pointer pressed, from its press to its release.
    struct Capture {
        Ref<Button> pressed;
        Ref<Joystick> joystick;
        Affine2 joystickToScreen;
        glm::vec2 joystickCentre{0.f};
        Ref<PointerEvents> events;
        std::uint8_t pointer = 0;
        glm::vec2 last{0.f};   // where the pointer was last seen, in screen pixels
    };
    Hit HitTest(glm::vec2 screen);
    void PointerDown(Capture& c, glm::vec2 screen);
    void PointerUp(Capture& c, glm::vec2 screen);
    static void Drag(Capture& c, glm::vec2 screen);
    static void LetGo(Capture& c, glm::vec2 screen);
    template <class T>
    bool HeldByAnother(const T& element, Ref<T> Capture::*slot, const Capture& c) const;
    void Focus(InputField* field);
    void Navigate();
    std::vector<Button*> MenuButtons(const Menu& menu, std::vector<Rect>* rects);

    Engine& engine_;
    Input& input_;
    UILayout layout_;
    std::array<Capture, kMaxPointers> captures_;  // by pointer id
    Ref<InputField> focused_;
    bool pointerOverUI_ = false;
    std::optional<glm::vec2> hover_;
    Ref<Button> hovered_;
    Ref<Button> focusedButton_;
    std::vector<Menu*> menus_;
    std::vector<InputField*> fields_;   // every field in the scenes, to know without a layout whether one is focused
    Ref<Menu> openMenu_;           // the frontmost menu, last frame
    bool backTaken_ = false;
    bool keysCaptured_ = false;
};

}  // namespace engine
