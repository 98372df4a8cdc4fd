/*
 * Turns the frame's pointer, text and key events into clicks, drags, edits and menu moves.
 * BeginFrame takes the events in order, then runs Navigate for the keys, then lets go of controls
 * that were switched off meanwhile. Each pointer has its own slot in captures_, which PointerDown
 * fills, Drag reads and LetGo empties. HitTest, MenuButtons and focusedField share layout_ and
 * rebuild it from the scene before reading it, so they see what earlier handlers changed.
 */
#include "platform/ui/UISystem.hpp"

#include <algorithm>

#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/input/Input.hpp"
#include "platform/render/Screen.hpp"
#include "platform/ui/UI.hpp"

namespace engine {

template <class T>
static Ref<T> RefTo(T& c) {
    // The component must already be owned by a shared_ptr, as shared_from_this requires; the cast
    // turns the pointer it returns back into T.
    return Ref<T>(std::static_pointer_cast<T>(c.shared_from_this()));
}

// Null both when the component is missing and when it is switched off, so callers need a single
// test.
template <class T>
static T* Enabled(const GameObject& o) {
    T* c = o.GetComponent<T>();
    return c && c->enabled() ? c : nullptr;
}

// Screen pixels (y down) to UI pixels of the canvas `element` lays out on (y up).
static glm::vec2 ScreenToUI(glm::vec2 screen, const Component& element) {
    // At a factor of 2, a point 100 screen pixels above the bottom edge gets y = 50.
    return glm::vec2{screen.x, static_cast<float>(kLogicalHeight) - screen.y} /
           UILayout::CanvasScale(element.gameObject());
}

void UISystem::BeginFrame() {
    // Something over the game holds the input: nothing stays pressed or dragged
    // under it, and a release after it clicks nothing.
    if (input_.muted()) {
        // No event is read here, so the release is reported at the last position seen.
        for (Capture& c : captures_) LetGo(c, c.last);
        return;
    }
    for (const InputEvent& e : input_.frameEvents()) {
        // A pointer id past the end of captures_ has no slot, and its events are skipped.
        const bool pointerKnown = e.pointer < captures_.size();
        switch (e.kind) {
            case InputEvent::PointerDown:
                if (pointerKnown) {
                    // Kept in the slot because LetGo and the loop at the end of BeginFrame report
                    // releases without an event at hand.
                    captures_[e.pointer].pointer = static_cast<std::uint8_t>(e.pointer);
                    captures_[e.pointer].last = e.position;
                    PointerDown(captures_[e.pointer], e.position);
                }
                break;
            case InputEvent::PointerMove:
                if (pointerKnown) {
                    Capture& c = captures_[e.pointer];
                    c.last = e.position;
                    Drag(c, e.position);
                    // Sliding off the button only clears its look: the capture stays, so sliding
                    // back on shows it pressed again and a release there still clicks.
                    if (Button* b = c.pressed.get()) b->pressed = HitTest(e.position).button == b;
                }
                break;
            case InputEvent::PointerUp:
                if (pointerKnown) PointerUp(captures_[e.pointer], e.position);
                break;
            case InputEvent::Text:
                // Asked anew for each event, since a press earlier in the same frame may have
                // moved the focus.
                if (InputField* f = focusedField()) f->Type(e.codepoint);
                break;
            case InputEvent::KeyDown:
                if (e.key == Key::Backspace || e.key == Key::Return)
                    if (InputField* f = focusedField()) e.key == Key::Backspace ? f->Backspace() : f->EndEdit();
                break;
            default: break;
        }
    }
    Navigate();
    // A joystick or handlers switched off mid-drag let go.
    for (Capture& c : captures_) {
        // A control can be switched off by its own handler or by game code with no pointer event
        // to follow, and would otherwise keep its last value.
        if (Joystick* j = c.joystick.get(); j && !j->isActiveAndEnabled()) {
            j->value = {0.f, 0.f};
            j->held = false;
            c.joystick.reset();
        }
        if (PointerEvents* p = c.events.get(); p && !p->isActiveAndEnabled()) {
            p->held = false;
            c.events.reset();
            PointerEvents::Call(p->onPointerUp, {c.pointer, ScreenToUI(c.last, *p)});
        }
    }
}

// Drops the references without calling release handlers, unlike LetGo. The lists of menus and
// fields are kept up by their Add and Remove calls instead.
void UISystem::SceneUnloaded() {
    captures_.fill({});
    focused_.reset();
    pointerOverUI_ = false;
    hovered_.reset();
    focusedButton_.reset();
    openMenu_.reset();
    keysCaptured_ = false;
}

void UISystem::SetHover(std::optional<glm::vec2> screen) {
    // A mouse at rest costs no layout, and does not win back the highlight that FocusButton took
    // from it.
    if (screen == hover_) return;
    hover_ = screen;
    Button* now = screen ? HitTest(*screen).button : nullptr;
    Button* before = hovered_.get();
    if (now == before) return;
    if (before) before->hovered = false;
    if (now) now->hovered = true;
    hovered_ = now ? RefTo(*now) : Ref<Button>();
    // The focus frame shows when the mouse is on no button or on the focused one itself.
    if (Button* f = focusedButton_.get()) f->focusShown = !now || now == f;
}

// Among equal orders the menu added last wins: with orders 1, 3, 3 it is the third.
Menu* UISystem::frontMenu() const {
    Menu* front = nullptr;
    for (Menu* m : menus_)
        if (m->isActiveAndEnabled() && (!front || m->order >= front->order)) front = m;
    return front;
}

// Null clears the focus.
void UISystem::FocusButton(Button* b) {
    if (Button* old = focusedButton_.get()) old->focused = false;
    focusedButton_ = b ? RefTo(*b) : Ref<Button>();
    if (b) {
        b->focused = true;
        b->focusShown = true;
    }
    // The keys have it now: the mouse's highlight goes until the mouse moves again.
    if (Button* h = hovered_.get(); h && h != b) {
        h->hovered = false;
        hovered_.reset();
    }
}

// The buttons under `menu` that keys can reach, in layout order, with their screen rectangles.
std::vector<Button*> UISystem::MenuButtons(const Menu& menu, std::vector<Rect>* rects) {
    layout_.Build(engine_.scene());
    std::vector<Button*> out;
    const Transform& root = menu.gameObject().transform();
    for (const UIElement& e : layout_.elements()) {
        Button* b = Enabled<Button>(*e.object);
        if (!b || !b->interactable) continue;
        bool under = false;
        // The walk up starts at the button's own object, so a button on the menu's object counts
        // too.
        for (const Transform* t = &e.object->transform(); t && !under; t = t->parent()) under = t == &root;
        if (!under) continue;
        out.push_back(b);
        // Pushed in step with `out`, so both lists share one index.
        if (rects) rects->push_back(UILayout::ScreenRect(e));
    }
    return out;
}

// Keys for the frontmost menu: focus moves to the nearest button in the arrow's
// direction (screen y is down), Tab to the next in order, and presses click it.
void UISystem::Navigate() {
    backTaken_ = false;
    Menu* menu = frontMenu();
    // A menu opening, closing or coming to the front drops the old focus, so keys cannot press a
    // button of the menu behind.
    if (menu != openMenu_.get()) {
        openMenu_ = menu ? RefTo(*menu) : Ref<Menu>();
        FocusButton(nullptr);
        if (menu && menu->focusOnOpen) {
            auto buttons = MenuButtons(*menu, nullptr);
            if (!buttons.empty()) FocusButton(buttons.front());
        }
    }
    if (keysCaptured_) {
        backTaken_ = input_.GetKeyDown(Key::Escape) || input_.GetKeyDown(Key::PadB);
        return;
    }
    if (!menu) return;
    auto key = [this](std::initializer_list<Key> keys) {
        for (Key k : keys)
            if (input_.GetKeyDown(k)) return true;
        return false;
    };
    // Tested before the text field check, so back works while typing. A menu without onBack leaves
    // the key untaken.
    if (key({Key::Escape, Key::PadB}) && menu->onBack) {
        backTaken_ = true;
        menu->onBack();
        return;
    }
    // A text field being typed in has the other keys: a space is a space, not a press.
    if (focusedField()) return;
    glm::vec2 way{0.f};
    // Later lines override earlier ones: Up and Right together move right.
    if (key({Key::Up, Key::PadUp})) way = {0, -1};
    if (key({Key::Down, Key::PadDown})) way = {0, 1};
    if (key({Key::Left, Key::PadLeft})) way = {-1, 0};
    if (key({Key::Right, Key::PadRight})) way = {1, 0};
    const bool tab = key({Key::Tab});
    const bool press = key({Key::Return, Key::Space, Key::PadA});
    // Leaves before the layout is built on frames where no key matters.
    if (way == glm::vec2(0.f) && !tab && !press) return;

    std::vector<Rect> rects;
    auto buttons = MenuButtons(*menu, &rects);
    if (buttons.empty()) return;
    auto at = std::find(buttons.begin(), buttons.end(), focusedButton_.get());
    // A focused button that was hidden or made not interactable is missing from the list and is
    // treated the same way.
    if (at == buttons.end()) {  // nothing focused yet: the first key only focuses
        FocusButton(buttons.front());
        return;
    }
    if (press) {
        (*at)->Click();
        return;
    }
    const std::size_t i = static_cast<std::size_t>(at - buttons.begin());
    if (tab) {
        // Wraps around: from index 2 of 3 buttons, 3 % 3 gives the first.
        FocusButton(buttons[(i + 1) % buttons.size()]);
        return;
    }
    const glm::vec2 from = rects[i].center();
    Button* best = nullptr;
    float bestScore = 0;
    for (std::size_t j = 0; j < buttons.size(); ++j) {
        const glm::vec2 d = rects[j].center() - from;
        const float along = glm::dot(d, way);
        // Skips buttons behind or level with the focused one.
        if (j == i || along <= 0.5f) continue;
        const float across = std::abs(d.x * way.y - d.y * way.x);
        // Sideways distance counts double. Moving right, a button at offset (100, 0) scores 100
        // and one at (60, 30) scores 60 + 2 * 30 = 120, so the one straight ahead wins though it
        // is farther.
        const float score = along + 2.f * across;
        if (!best || score < bestScore) best = buttons[j], bestScore = score;
    }
    if (best) FocusButton(best);
}

UISystem::Hit UISystem::HitTest(glm::vec2 screen) {
    layout_.Build(engine_.scene());
    const auto& elements = layout_.elements();
    // Layout order is back to front, so the walk goes backwards to meet the topmost element first.
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        const GameObject& o = *it->object;
        const Image* image = Enabled<Image>(o);
        bool catches = (image && image->raycastTarget) || Enabled<Button>(o) || Enabled<InputField>(o) ||
                       Enabled<Joystick>(o) || Enabled<PointerEvents>(o);
        // The point is taken into the element's own pixels, so turned and scaled elements are
        // tested by their true shape, not their bounding box.
        if (!catches || !it->rect.Contains(it->toScreen.Inverse()(screen))) continue;
        Hit hit{true};
        // Climbs to the nearest object with a handler and reads all four kinds from that one
        // object. If none is found, `any` is still true: a plain raycast image blocks what lies
        // behind it.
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
    if (hit.button) hit.button->pressed = true;
    if (hit.events && !HeldByAnother(*hit.events, &Capture::events, c)) {
        c.events = RefTo(*hit.events);
        hit.events->held = true;
        PointerEvents::Call(hit.events->onPointerDown, {c.pointer, ScreenToUI(screen, *hit.events)});
    }
    if (hit.joystick && !HeldByAnother(*hit.joystick, &Capture::joystick, c)) {
        c.joystick = RefTo(*hit.joystick);
        // A press on a child still drags about the joystick's own centre.
        for (const UIElement& e : layout_.elements())
            if (e.object == &hit.joystick->gameObject()) {
                // The frame is kept from the press, so later moves are measured against it without
                // a new layout.
                c.joystickToScreen = e.toScreen;
                // A floating joystick takes the press point as its centre, so it starts at zero; a
                // fixed one can start deflected.
                c.joystickCentre = hit.joystick->floating ? e.toScreen.Inverse()(screen) : e.rect.center();
            }
        hit.joystick->held = true;
        Drag(c, screen);
    }
}

// The member pointer picks which slot to compare, so one search serves joysticks and pointer
// handlers.
template <class T>
bool UISystem::HeldByAnother(const T& element, Ref<T> Capture::*slot, const Capture& c) const {
    for (const Capture& other : captures_)
        if (&other != &c && (other.*slot).get() == &element) return true;
    return false;
}

void UISystem::Drag(Capture& c, glm::vec2 screen) {
    if (Joystick* j = c.joystick.get()) {
        glm::vec2 offset = c.joystickToScreen.Inverse()(screen) - c.joystickCentre;
        // With radius 50, an offset of (25, 0) gives 0.5, while (100, 0) gives length 2 and is cut
        // back to (1, 0). A radius of zero or less gives no deflection.
        glm::vec2 v = j->radius > 0.f ? offset / j->radius : glm::vec2(0.f);
        float length = glm::length(v);
        j->value = length > 1.f ? v / length : v;
    }
    if (PointerEvents* p = c.events.get()) PointerEvents::Call(p->onDrag, {c.pointer, ScreenToUI(screen, *p)});
}

void UISystem::LetGo(Capture& c, glm::vec2 screen) {
    if (Button* b = c.pressed.get()) b->pressed = false;
    if (Joystick* j = c.joystick.get()) {
        j->value = {0.f, 0.f};
        j->held = false;
    }
    c.joystick.reset();
    c.pressed.reset();
    if (PointerEvents* p = c.events.get()) {
        p->held = false;
        // Emptied before the handler runs, so a handler that leads back here cannot be called
        // twice for one release.
        c.events.reset();
        PointerEvents::Call(p->onPointerUp, {c.pointer, ScreenToUI(screen, *p)});
    }
}

void UISystem::PointerUp(Capture& c, glm::vec2 screen) {
    // Read first, because LetGo empties the slot. Release handlers run before the click, and the
    // hit test after them, so a button they hid is not clicked.
    Button* pressed = c.pressed.get();
    LetGo(c, screen);
    if (pressed && HitTest(screen).button == pressed) pressed->Click();
}

void UISystem::Focus(InputField* field) {
    InputField* current = focusedField();
    if (current == field) return;
    // The old field ends its edit before the new one is marked focused.
    if (current) current->EndEdit();
    focused_ = field ? RefTo(*field) : Ref<InputField>();
    if (field) field->focused = true;
}

// Game code may focus a field itself by setting `focused`.
InputField* UISystem::focusedField() {
    // The remembered field counts only while its own flag is set and it is active, so clearing
    // `focused` from outside is enough to end the focus.
    if (InputField* f = focused_.get(); f && f->focused && f->isActiveAndEnabled()) return f;
    focused_.reset();
    // Asked every frame a menu shows: lay out the screen only when some field is focused.
    if (std::none_of(fields_.begin(), fields_.end(), [](InputField* f) { return f->focused && f->isActiveAndEnabled(); }))
        return nullptr;
    layout_.Build(engine_.scene());
    for (const UIElement& e : layout_.elements())
        if (InputField* f = Enabled<InputField>(*e.object); f && f->focused) {
            focused_ = RefTo(*f);
            return f;
        }
    return nullptr;
}

}  // namespace engine
