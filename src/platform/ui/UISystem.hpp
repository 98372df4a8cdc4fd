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

// Routes this frame's input to the user interface, right after Input took it in.
// Each pointer is followed on its own, so one thumb can hold the joystick while
// the other taps buttons:
//  - a pointer pressed and released over the same Button clicks it (when it is
//    interactable and switched on); the topmost element under the pointer wins
//    and a press over a child counts for the nearest Button, field or joystick above;
//  - a press on an InputField focuses it, a press anywhere else ends its edit;
//    typed characters, Backspace and Return go to the focused field;
//  - a press on a Joystick drags its knob until that pointer is released; a
//    joystick already held by another pointer stays with it.
// Elements that catch the pointer: Images with raycastTarget, Buttons, fields, joysticks.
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
    };
    // What one pointer pressed, from its press to its release.
    struct Capture {
        Ref<Button> pressed;
        Ref<Joystick> joystick;
        Affine2 joystickToScreen;
        glm::vec2 joystickCentre{0.f};
    };
    Hit HitTest(glm::vec2 screen);
    void PointerDown(Capture& c, glm::vec2 screen);
    void PointerUp(Capture& c, glm::vec2 screen);
    static void DragJoystick(Capture& c, glm::vec2 screen);
    static void LetGo(Capture& c);
    bool HeldByAnother(const Joystick& j, const Capture& c) const;
    void Focus(InputField* field);

    Engine& engine_;
    Input& input_;
    UILayout layout_;
    std::array<Capture, kMaxPointers> captures_;  // by pointer id
    Ref<InputField> focused_;
    bool pointerOverUI_ = false;
};

}  // namespace engine
