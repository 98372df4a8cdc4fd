/*
 * Paints the elements of a finished layout in list order, so later ones cover earlier ones. Within
 * an element the order is fixed too: image, focus frame, input field, text, joystick knob, which
 * puts a label over its button's image. Components are only read here; text goes through the
 * TextPainter, and the rest straight to the Painter.
 */
#include "platform/ui/UIDrawer.hpp"

#include <cmath>

#include "platform/GameObject.hpp"
#include "platform/render/Painter.hpp"
#include "platform/ui/UI.hpp"

namespace engine {

static Color Times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

template <class T>
static const T* Shown(const GameObject& o) {
    // A disabled component counts as absent: an image whose Button is switched off keeps its own
    // colour.
    const T* c = o.GetComponent<T>();
    return c && c->enabled() ? c : nullptr;
}

void UIDrawer::Draw(const UILayout& layout, double unscaledTime) {
    for (const UIElement& e : layout.elements()) DrawElement(e, unscaledTime);
}

void UIDrawer::DrawElement(const UIElement& e, double unscaledTime) {
    const GameObject& o = *e.object;
    if (const Image* image = Shown<Image>(o)) {
        Color tint = image->color;
        if (const Button* b = Shown<Button>(o)) {
            // The first match wins: a button that cannot be used looks disabled even while
            // pressed, and pressed beats hovered.
            const Color state = !b->interactable ? b->disabledColor
                                : b->pressed     ? b->pressedColor
                                : b->hovered     ? b->hoverColor
                                                 : b->normalColor;
            tint = Times(tint, state);
        }
        // Only Horizontal passes its fill amount to DrawSprite; None passes 1 and draws the whole
        // image. A radial image ignores `sliced`.
        if (image->fill == ImageFill::Radial)
            painter_.DrawRadial(image->sprite, e.toScreen, e.rect, tint, image->fillAmount);
        else
            painter_.DrawSprite(image->sprite, e.toScreen, e.rect, tint, image->sliced, 1.f,
                                image->fill == ImageFill::Horizontal ? image->fillAmount : 1.f);
    }
    if (const Button* b = Shown<Button>(o); b && b->focused && b->focusShown && b->interactable) {
        // The focus: a bright frame just outside the button.
        constexpr float kGrosor = 4.f, kFuera = 3.f;
        // For a button from (0,0) to (100,30) the frame's outer edge runs from (-7,-7) to
        // (107,37); its bars are 4 thick, leaving a gap of 3.
        const Rect r{e.rect.min - glm::vec2(kFuera + kGrosor), e.rect.max + glm::vec2(kFuera + kGrosor)};
        const Color ring{1.f, 0.95f, 0.55f, 1.f};
        // The four bars overlap at the corners, which does not show because the ring's colour is
        // opaque.
        painter_.DrawSprite(nullptr, e.toScreen, {r.min, {r.max.x, r.min.y + kGrosor}}, ring);
        painter_.DrawSprite(nullptr, e.toScreen, {{r.min.x, r.max.y - kGrosor}, r.max}, ring);
        painter_.DrawSprite(nullptr, e.toScreen, {r.min, {r.min.x + kGrosor, r.max.y}}, ring);
        painter_.DrawSprite(nullptr, e.toScreen, {{r.max.x - kGrosor, r.min.y}, r.max}, ring);
    }
    if (const InputField* field = Shown<InputField>(o)) {
        constexpr float kPadding = 8.f;
        Rect inner{e.rect.min + glm::vec2(kPadding, 0.f), e.rect.max - glm::vec2(kPadding, 0.f)};
        bool empty = field->text.empty();
        // The wrap width of 0 keeps the field on one line, however long its text.
        TextStyle style{field->fontSize, false, TextAlign::Left, empty ? field->placeholderColor : field->textColor,
                        false, 0.f, e.scale};
        Rect drawn = text_.Draw(*field, empty ? field->placeholder : field->text, style, e.toScreen, inner);
        // A caret after the typed text, blinking twice a second.
        if (field->focused && std::fmod(unscaledTime, 1.0) < 0.5) {
            // With nothing typed, `drawn` is the placeholder's rectangle, so the caret goes to the
            // left edge instead of after it.
            float x = empty ? inner.min.x : drawn.max.x + 1.f;
            float h = field->fontSize * 1.1f;
            Rect caret{{x, e.rect.center().y - h / 2}, {x + 2.f, e.rect.center().y + h / 2}};
            painter_.DrawSprite(nullptr, e.toScreen, caret, field->textColor);
        }
    }
    if (const Text* text = Shown<Text>(o)) {
        // The wrap width is in the element's own pixels; TextPainter applies the scale to it and
        // to the font alike.
        TextStyle style{text->fontSize, text->monospace, text->align, text->color, true,
                        text->wrap ? e.rect.size().x : 0.f, e.scale};
        text_.Draw(*text, text->text, style, e.toScreen, e.rect);
    }
    if (const Joystick* j = Shown<Joystick>(o); j && j->showKnob) {
        // With a radius of 60, a value of (1, 0) puts the knob's centre 60 to the right; a knob of
        // size 60 then reaches 90 from the middle.
        glm::vec2 centre = e.rect.center() + j->value * j->radius;
        glm::vec2 half(j->knobSize * 0.5f);
        painter_.DrawSprite(j->knob, e.toScreen, {centre - half, centre + half}, j->knobColor);
    }
}

}  // namespace engine
