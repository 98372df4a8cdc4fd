#pragma once
#include "platform/ui/TextPainter.hpp"
#include "platform/ui/UILayout.hpp"

namespace engine {

class FontLibrary;
class Painter;

// Draws the laid-out user interface, element by element in layout order. On
// one object: its Image, then an InputField's text, then its Text, then a
// Joystick's knob. A Button tints its object's Image with the colour of its
// state (disabled, pressed, hovered or normal) and, focused, has a bright frame.
class UIDrawer {
public:
    UIDrawer(Painter& painter, FontLibrary& fonts) : painter_(painter), text_(painter, fonts) {}
    void Draw(const UILayout& layout, double unscaledTime);
    void DropUnused() { text_.DropUnused(); }
    glm::vec2 TextSize(const Component& text) const { return text_.DrawnSize(text); }

private:
    void DrawElement(const UIElement& e, double unscaledTime);
    Painter& painter_;
    TextPainter text_;
};

}  // namespace engine
