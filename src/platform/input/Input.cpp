/*
 * Turns the events queued since the last frame into one frame's keys, pointers, axes and text.
 * BeginFrame lets sources feed first, applies pending bindings, resets what lasts a single frame,
 * then works through the events in order and shows them to the listeners. Held keys, pad axes and
 * pointers still down carry over to the next frame. GetAxis finds its keys through places that
 * FindAxisActions refreshes whenever bindings are replaced.
 */
#include "platform/input/Input.hpp"

#include <algorithm>
#include <utility>

namespace engine {

void Input::BeginFrame() {
    if (exclusive_) {
        // Cleared before the exclusive source feeds, so its own events survive and the others are
        // dropped.
        queued_.clear();
        exclusive_->FeedFrame(*this);
    } else {
        for (InputSource* s : sources_) s->FeedFrame(*this);
    }
    bindingsChanged_ = false;
    if (pendingBindings_) {
        // Compared before the move empties the pending set; setting bindings equal to the current
        // ones does not count as a change.
        bindingsChanged_ = !(*pendingBindings_ == bindings_);
        bindings_ = std::move(*pendingBindings_);
        pendingBindings_.reset();
        FindAxisActions();
    }
    down_.fill(false);
    anyKeyDown_ = false;
    backgrounded_ = false;
    up_.fill(false);
    DropLiftedPointers();
    typed_.clear();
    // The swap keeps both vectors' storage in use. Anything a listener feeds during TookIn lands
    // in queued_ and waits for the next frame.
    frame_.swap(queued_);
    queued_.clear();
    for (const InputEvent& e : frame_) {
        switch (e.kind) {
            case InputEvent::KeyDown:
                // A repeated KeyDown on a held key is no new press. Down and up within one frame
                // set both down_ and up_ and leave held_ false, so a quick tap is still seen.
                if (!held_[Index(e.key)]) down_[Index(e.key)] = anyKeyDown_ = true;
                held_[Index(e.key)] = true;
                break;
            case InputEvent::KeyUp:
                if (held_[Index(e.key)]) up_[Index(e.key)] = true;
                held_[Index(e.key)] = false;
                break;
            case InputEvent::PointerDown:
            case InputEvent::PointerMove:
            case InputEvent::PointerUp: TakeInPointer(e); break;
            case InputEvent::AxisH: padH_ = std::clamp(e.value, -1.f, 1.f); break;
            case InputEvent::AxisV: padV_ = std::clamp(e.value, -1.f, 1.f); break;
            case InputEvent::Text: typed_.push_back(e.codepoint); break;
            case InputEvent::Background: backgrounded_ = true; break;
        }
    }
    for (InputListener* l : listeners_) l->TookIn(frame_);
}

const Pointer* Input::pointer(PointerId id) const {
    for (const Pointer& p : pointers())
        if (p.id == id) return &p;
    return nullptr;
}

// Follows the devices whether muted or not.
Pointer* Input::FindPointer(PointerId id) {
    for (std::size_t i = 0; i < pointerCount_; ++i)
        if (pointers_[i].id == id) return &pointers_[i];
    return nullptr;
}

// Those lifted last frame leave the list; the rest start the frame unchanged.
void Input::DropLiftedPointers() {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < pointerCount_; ++i) {
        Pointer p = pointers_[i];
        if (!p.held) {
            // Only the first pointer's place is kept, for pointerPosition. If the mouse at index 0
            // was lifted while a finger stays down, the finger moves up to index 0.
            if (i == 0) lastPointerPos_ = p.position;
            continue;
        }
        p.down = p.up = false;
        pointers_[kept++] = p;
    }
    pointerCount_ = kept;
}

void Input::TakeInPointer(const InputEvent& e) {
    if (e.pointer >= kMaxPointers) return;
    Pointer* p = FindPointer(e.pointer);
    switch (e.kind) {
        case InputEvent::PointerDown:
            // A pointer lifted and pressed again within one frame keeps its place.
            if (!p) {
                p = &pointers_[pointerCount_++];  // room for all: ids are below kMaxPointers
                *p = Pointer{.id = e.pointer};
            }
            p->down = p->held = true;
            break;
        case InputEvent::PointerUp:
            if (!p || !p->held) return;  // a release without its press
            p->up = true;
            p->held = false;
            break;
        default:
            if (!p || !p->held) return;  // a move of a pointer that is not down
            break;
    }
    p->position = e.position;
}

void Input::FindAxisActions() {
    constexpr std::string_view kNames[kAxisActions] = {"left", "right", "down", "up"};
    const auto& actions = bindings_.actions();
    for (std::size_t i = 0; i < kAxisActions; ++i) {
        const InputBindings::Action* a = bindings_.Find(kNames[i]);
        // A place equal to actions.size() means the bindings have no such action; AxisActionHeld
        // then answers false.
        axisActions_[i] = a ? static_cast<std::size_t>(a - actions.data()) : actions.size();
    }
}

// As GetAction of its name would answer.
bool Input::AxisActionHeld(AxisAction a) const {
    const auto& actions = bindings_.actions();
    if (axisActions_[a] >= actions.size()) return false;
    for (Key k : actions[axisActions_[a]].keys)
        if (k != Key::None && GetKey(k)) return true;
    return false;
}

float Input::GetAxis(std::string_view name) const {
    if (muted_) return 0;
    float keys = 0, pad = 0;
    if (name == "Horizontal") {
        keys = (AxisActionHeld(kRight) ? 1.f : 0.f) - (AxisActionHeld(kLeft) ? 1.f : 0.f);
        pad = padH_;
    } else if (name == "Vertical") {
        keys = (AxisActionHeld(kUp) ? 1.f : 0.f) - (AxisActionHeld(kDown) ? 1.f : 0.f);
        pad = padV_;
    }
    // Keys win over the pad. Left and right held together give 1 - 1 = 0, so the pad's value is
    // used; an unknown axis name gives 0.
    return keys != 0 ? keys : pad;
}

}  // namespace engine
