#pragma once
#include <glm/glm.hpp>

#include "platform/Ref.hpp"
#include "platform/Subsystem.hpp"
#include "platform/ui/UILayout.hpp"

namespace engine {

class Button;
class Engine;
class Input;
class InputField;
class Joystick;

// Routes this frame's input to the user interface, right after Input took it in:
//  - a pointer pressed and released over the same Button clicks it (when it is
//    interactable and switched on); the topmost element under the pointer wins
//    and a press over a child counts for the nearest Button, field or joystick above;
//  - a press on an InputField focuses it, a press anywhere else ends its edit;
//    typed characters, Backspace and Return go to the focused field;
//  - a press on a Joystick drags its knob until the pointer is released.
// Elements that catch the pointer: Images with raycastTarget, Buttons, fields, joysticks.
class UISystem : public Subsystem {
public:
    UISystem(Engine& engine, Input& input) : engine_(engine), input_(input) {}
    void BeginFrame() override;
    void SceneUnloaded() override;

    // Whether the last press landed on the user interface (so the game can ignore it).
    bool pointerOverUI() const { return pointerOverUI_; }
    InputField* focusedField();

private:
    struct Hit {
        bool any = false;
        Button* button = nullptr;
        InputField* field = nullptr;
        Joystick* joystick = nullptr;
    };
    Hit HitTest(glm::vec2 screen);
    void PointerDown(glm::vec2 screen);
    void PointerUp(glm::vec2 screen);
    void DragJoystick(glm::vec2 screen);
    void Focus(InputField* field);

    Engine& engine_;
    Input& input_;
    UILayout layout_;
    Ref<Button> pressed_;
    Ref<InputField> focused_;
    Ref<Joystick> joystick_;
    Affine2 joystickToScreen_;
    glm::vec2 joystickCentre_{0.f};
    bool pointerOverUI_ = false;
};

}  // namespace engine
