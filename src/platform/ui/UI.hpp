#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/Color.hpp"
#include "platform/Component.hpp"
#include "platform/render/Sprite.hpp"

namespace engine {

class Behaviour;

// Where a UI element sits, in logical screen pixels: its anchor (0..1 of the
// parent rectangle, (0,0) bottom left), an offset from it, a size and a pivot.
// The parent is the nearest RectTransform above, or the whole screen for the
// root object named "Canvas". UI pixels have y up from the bottom left of the
// screen; the transform's z rotation and x, y scale turn and scale the element
// about its pivot.
class RectTransform : public Component {
public:
    glm::vec2 anchor{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.f};
    glm::vec2 sizeDelta{100.f, 30.f};
    glm::vec2 pivot{0.5f, 0.5f};
    int sortingOrder = 0;        // among siblings (or canvases); later is in front
    // Kept on the screen: when it, with everything under it, would pass the
    // screen's edge (less kScreenMargin), it is shrunk about its middle and moved
    // in just enough to fit, but never below the design's size (what still does
    // not fit is centred). Never grown, and left exactly as laid out when it fits.
    bool keepOnScreen = false;
    static constexpr float kScreenMargin = 8.f;
    // Drawn at the design's size whatever its canvas's factor (controls sized
    // for a thumb, not for reading): its anchor still follows the canvas, its
    // offset, size and everything under it are in screen pixels.
    bool keepDesignSize = false;
};

// On a root "Canvas": its interface drawn `scaleFactor` times its size (the
// player's UI size). Its children lay out in the screen's size divided by the
// factor, so what is anchored to a corner stays in that corner, only bigger.
class CanvasScaler : public Component {
public:
    float scaleFactor = 1.f;
    // The width its children need side by side, in design pixels (0: any): the
    // factor is held down, never below 1, so that a row of them laid out at its
    // full width still fits the screen instead of overlapping in the middle.
    float contentWidth = 0.f;
};

enum class TextAlign { Left, Center, Right };

// A text; `<color=#RRGGBB>`...`</color>` (also #RRGGBBAA) colour parts of it.
class Text : public Component {
public:
    std::string text;            // UTF-8
    Color color{1, 1, 1, 1};
    int fontSize = 24;
    bool monospace = false;
    TextAlign align = TextAlign::Center;
    bool wrap = true;            // break lines between words to fit the rectangle's width
};

enum class ImageFill { None, Horizontal, Radial };

class Image : public Component {
public:
    SpriteRef sprite;            // none: a plain rectangle of `color`
    Color color{1, 1, 1, 1};
    float fillAmount = 1.f;      // 0..1, drawn from the left (or clockwise when radial); unused with None
    ImageFill fill = ImageFill::None;
    bool raycastTarget = true;   // blocks pointers from what is behind it
    bool sliced = false;         // keep the sprite's border, stretch the middle
};

// A click handler list. Persistent handlers call a behaviour's method by name,
// as the scenes bind them; others are closures added and removed by code.
class ClickEvent {
public:
    using Id = std::uint32_t;
    Id AddListener(std::function<void()> fn);
    void AddPersistent(Behaviour& target, std::string method);
    void RemoveListener(Id id);
    void RemoveAllListeners();   // the closures; persistent bindings stay
    void Invoke();
    std::size_t listenerCount() const { return listeners_.size(); }
    std::size_t persistentCount() const { return persistent_.size(); }

private:
    struct Listener {
        Id id;
        std::function<void()> fn;
    };
    std::vector<Listener> listeners_;
    std::vector<std::function<void()>> persistent_;
    Id next_ = 0;
};

class Button : public Component {
public:
    bool interactable = true;
    ClickEvent onClick;
    Color normalColor{1, 1, 1, 1};
    Color disabledColor{0.6f, 0.6f, 0.6f, 0.6f};
    Color hoverColor{1.12f, 1.12f, 1.12f, 1};   // under the mouse
    Color pressedColor{0.72f, 0.72f, 0.72f, 1};  // held down
    // Clicks only when interactable and switched on; true when it clicked.
    bool Click();

    // Its state as the user interface sees it (set by the UISystem; drawn by the UIDrawer).
    bool hovered = false;
    bool pressed = false;
    bool focused = false;   // where the keys of the frontmost Menu are
    bool focusShown = true; // its focus frame drawn: off while the mouse is on another button
};

// A menu: while it is the frontmost menu shown, the buttons under it work with
// keys and a gamepad. The arrows or the d-pad move the focus to the nearest
// button that way (Tab to the next), Return, Space or a gamepad's A press the
// focused button, and Escape or B call `onBack`. With no menu shown, keys
// belong to the play alone.
// Of several menus shown, the one with the highest `order` is frontmost.
class Menu : public Component {
public:
    std::function<void()> onBack;   // none: back does nothing here
    int order = 0;
    bool focusOnOpen = true;        // focus its first button as it opens, for keys from the start

protected:
    void OnAttached() override;
    void OnDetached() override;
};

// A one-line text field. Typed characters (UTF-8, accents too) go into `text`
// while it is focused; Return or losing focus ends the edit.
class InputField : public Component {
public:
    std::string text;
    std::string placeholder;
    int characterLimit = 0;      // 0: none
    bool focused = false;
    std::function<void(const std::string&)> onEndEdit;
    int fontSize = 24;
    Color textColor{0.1f, 0.1f, 0.1f, 1};
    Color placeholderColor{0.1f, 0.1f, 0.1f, 0.5f};
    void Type(std::uint32_t codepoint);   // drops control characters and what passes the limit
    void Backspace();                     // removes the last whole character
    void EndEdit();                       // when focused: unfocus, then onEndEdit

protected:
    void OnAttached() override;
    void OnDetached() override;
};

// The on-screen joystick: values in [-1, 1], 0 when untouched. A press on its
// rectangle grabs it; the value follows the pointer from the rectangle's centre
// (or, floating, from where the press landed) until release. Its background is
// an Image on the same object, if any.
class Joystick : public Component {
public:
    float radius = 60.f;         // pixels the knob can travel
    bool floating = false;       // centred where the press lands instead of on the rectangle
    bool showKnob = true;        // drawn about the rectangle's centre; off when other objects draw it
    SpriteRef knob;              // none: a plain square
    Color knobColor{1, 1, 1, 0.8f};
    float knobSize = 60.f;
    float Horizontal() const { return value.x; }
    float Vertical() const { return value.y; }
    glm::vec2 value{0.f};
    bool held = false;
};

// A pointer as an element's handlers see it: which pointer, and where it is in
// UI pixels of its canvas (y up from the bottom left; the screen's pixels
// divided by the canvas's scale factor, or the screen's own under an element
// kept at the design's size).
struct PointerEventData {
    std::uint8_t pointer = 0;
    glm::vec2 position{0.f};
};

// Pointer handlers of an element, as a scene binds them: a press on the element,
// the moves of that pointer while it stays down, and its release (wherever it
// happens, or when the element is switched off while held).
class PointerEvents : public Component {
public:
    using Handler = std::function<void(const PointerEventData&)>;
    std::vector<Handler> onPointerDown, onDrag, onPointerUp;
    bool held = false;
    static void Call(const std::vector<Handler>& handlers, const PointerEventData& e) {
        for (const Handler& h : handlers) h(e);
    }
};

}  // namespace engine
