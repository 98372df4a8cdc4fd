#include "platform/ui/UISystem.hpp"

#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/input/Input.hpp"
#include "platform/render/Screen.hpp"
#include "platform/ui/UI.hpp"

namespace engine {

template <class T>
static Ref<T> RefTo(T& c) {
    return Ref<T>(std::static_pointer_cast<T>(c.shared_from_this()));
}

template <class T>
static T* Enabled(const GameObject& o) {
    T* c = o.GetComponent<T>();
    return c && c->enabled() ? c : nullptr;
}

// Screen pixels (y down) to UI pixels of the whole screen (y up).
static glm::vec2 ScreenToUI(glm::vec2 screen) { return {screen.x, static_cast<float>(kLogicalHeight) - screen.y}; }

void UISystem::BeginFrame() {
    for (const InputEvent& e : input_.frameEvents()) {
        const bool pointerKnown = e.pointer < captures_.size();
        switch (e.kind) {
            case InputEvent::PointerDown:
                if (pointerKnown) {
                    captures_[e.pointer].pointer = static_cast<std::uint8_t>(e.pointer);
                    captures_[e.pointer].last = e.position;
                    PointerDown(captures_[e.pointer], e.position);
                }
                break;
            case InputEvent::PointerMove:
                if (pointerKnown) {
                    captures_[e.pointer].last = e.position;
                    Drag(captures_[e.pointer], e.position);
                }
                break;
            case InputEvent::PointerUp:
                if (pointerKnown) PointerUp(captures_[e.pointer], e.position);
                break;
            case InputEvent::Text:
                if (InputField* f = focusedField()) f->Type(e.codepoint);
                break;
            case InputEvent::KeyDown:
                if (e.key == Key::Backspace || e.key == Key::Return)
                    if (InputField* f = focusedField()) e.key == Key::Backspace ? f->Backspace() : f->EndEdit();
                break;
            default: break;
        }
    }
    // A joystick or handlers switched off mid-drag let go.
    for (Capture& c : captures_) {
        if (Joystick* j = c.joystick.get(); j && !j->isActiveAndEnabled()) {
            j->value = {0.f, 0.f};
            j->held = false;
            c.joystick.reset();
        }
        if (PointerEvents* p = c.events.get(); p && !p->isActiveAndEnabled()) {
            p->held = false;
            c.events.reset();
            PointerEvents::Call(p->onPointerUp, {c.pointer, ScreenToUI(c.last)});
        }
    }
}

void UISystem::SceneUnloaded() {
    captures_.fill({});
    focused_.reset();
    pointerOverUI_ = false;
}

UISystem::Hit UISystem::HitTest(glm::vec2 screen) {
    layout_.Build(engine_.scene());
    const auto& elements = layout_.elements();
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        const GameObject& o = *it->object;
        const Image* image = Enabled<Image>(o);
        bool catches = (image && image->raycastTarget) || Enabled<Button>(o) || Enabled<InputField>(o) ||
                       Enabled<Joystick>(o) || Enabled<PointerEvents>(o);
        if (!catches || !it->rect.Contains(it->toScreen.Inverse()(screen))) continue;
        Hit hit{true};
        for (const Transform* t = &o.transform(); t; t = t->parent()) {
            const GameObject& up = t->gameObject();
            hit.button = Enabled<Button>(up);
            hit.field = Enabled<InputField>(up);
            hit.joystick = Enabled<Joystick>(up);
            hit.events = Enabled<PointerEvents>(up);
            if (hit.button || hit.field || hit.joystick || hit.events) break;
        }
        return hit;
    }
    return {};
}

void UISystem::PointerDown(Capture& c, glm::vec2 screen) {
    LetGo(c, screen);  // pressed again without a release between: start afresh
    Hit hit = HitTest(screen);
    pointerOverUI_ = hit.any;
    Focus(hit.field);
    c.pressed = hit.button ? RefTo(*hit.button) : Ref<Button>();
    if (hit.events && !HeldByAnother(*hit.events, &Capture::events, c)) {
        c.events = RefTo(*hit.events);
        hit.events->held = true;
        PointerEvents::Call(hit.events->onPointerDown, {c.pointer, ScreenToUI(screen)});
    }
    if (hit.joystick && !HeldByAnother(*hit.joystick, &Capture::joystick, c)) {
        c.joystick = RefTo(*hit.joystick);
        // A press on a child still drags about the joystick's own centre.
        for (const UIElement& e : layout_.elements())
            if (e.object == &hit.joystick->gameObject()) {
                c.joystickToScreen = e.toScreen;
                c.joystickCentre = hit.joystick->floating ? e.toScreen.Inverse()(screen) : e.rect.center();
            }
        hit.joystick->held = true;
        Drag(c, screen);
    }
}

template <class T>
bool UISystem::HeldByAnother(const T& element, Ref<T> Capture::*slot, const Capture& c) const {
    for (const Capture& other : captures_)
        if (&other != &c && (other.*slot).get() == &element) return true;
    return false;
}

void UISystem::Drag(Capture& c, glm::vec2 screen) {
    if (Joystick* j = c.joystick.get()) {
        glm::vec2 offset = c.joystickToScreen.Inverse()(screen) - c.joystickCentre;
        glm::vec2 v = j->radius > 0.f ? offset / j->radius : glm::vec2(0.f);
        float length = glm::length(v);
        j->value = length > 1.f ? v / length : v;
    }
    if (PointerEvents* p = c.events.get()) PointerEvents::Call(p->onDrag, {c.pointer, ScreenToUI(screen)});
}

void UISystem::LetGo(Capture& c, glm::vec2 screen) {
    if (Joystick* j = c.joystick.get()) {
        j->value = {0.f, 0.f};
        j->held = false;
    }
    c.joystick.reset();
    c.pressed.reset();
    if (PointerEvents* p = c.events.get()) {
        p->held = false;
        c.events.reset();
        PointerEvents::Call(p->onPointerUp, {c.pointer, ScreenToUI(screen)});
    }
}

void UISystem::PointerUp(Capture& c, glm::vec2 screen) {
    Button* pressed = c.pressed.get();
    LetGo(c, screen);
    if (pressed && HitTest(screen).button == pressed) pressed->Click();
}

void UISystem::Focus(InputField* field) {
    InputField* current = focusedField();
    if (current == field) return;
    if (current) current->EndEdit();
    focused_ = field ? RefTo(*field) : Ref<InputField>();
    if (field) field->focused = true;
}

// Game code may focus a field itself by setting `focused`.
InputField* UISystem::focusedField() {
    if (InputField* f = focused_.get(); f && f->focused && f->isActiveAndEnabled()) return f;
    focused_.reset();
    layout_.Build(engine_.scene());
    for (const UIElement& e : layout_.elements())
        if (InputField* f = Enabled<InputField>(*e.object); f && f->focused) {
            focused_ = RefTo(*f);
            return f;
        }
    return nullptr;
}

}  // namespace engine
