#pragma once
#include <array>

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
class UISystem : public Subsystem {
public:
    UISystem(Engine& engine, Input& input) : engine_(engine), input_(input) {}
    void BeginFrame() override;
    void SceneUnloaded() override;

    // Whether the last press, of any pointer, landed on the user interface (so the game can ignore it).
    bool pointerOverUI() const { return pointerOverUI_; }
    InputField* focusedField();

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

    Engine& engine_;
    Input& input_;
    UILayout layout_;
    std::array<Capture, kMaxPointers> captures_;  // by pointer id
    Ref<InputField> focused_;
    bool pointerOverUI_ = false;
};

}  // namespace engine
