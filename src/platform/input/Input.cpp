#include "platform/input/Input.hpp"

#include <algorithm>

namespace engine {

void Input::BeginFrame() {
    if (exclusive_) {
        queued_.clear();
        exclusive_->FeedFrame(*this);
    } else {
        for (InputSource* s : sources_) s->FeedFrame(*this);
    }
    down_.fill(false);
    up_.fill(false);
    pointerDown_ = pointerUp_ = false;
    typed_.clear();
    frame_.swap(queued_);
    queued_.clear();
    for (const InputEvent& e : frame_) {
        switch (e.kind) {
            case InputEvent::KeyDown:
                if (!held_[Index(e.key)]) down_[Index(e.key)] = true;
                held_[Index(e.key)] = true;
                break;
            case InputEvent::KeyUp:
                if (held_[Index(e.key)]) up_[Index(e.key)] = true;
                held_[Index(e.key)] = false;
                break;
            case InputEvent::PointerDown:
                pointerDown_ = pointerHeld_ = true;
                pointerPos_ = e.position;
                break;
            case InputEvent::PointerMove: pointerPos_ = e.position; break;
            case InputEvent::PointerUp:
                pointerUp_ = true;
                pointerHeld_ = false;
                pointerPos_ = e.position;
                break;
            case InputEvent::AxisH: padH_ = std::clamp(e.value, -1.f, 1.f); break;
            case InputEvent::AxisV: padV_ = std::clamp(e.value, -1.f, 1.f); break;
            case InputEvent::Text: typed_.push_back(e.codepoint); break;
        }
    }
    for (InputListener* l : listeners_) l->TookIn(frame_);
}

float Input::GetAxis(std::string_view name) const {
    float keys = 0, pad = 0;
    if (name == "Horizontal") {
        keys = (GetKey(Key::Right) || GetKey(Key::D) ? 1.f : 0.f) - (GetKey(Key::Left) || GetKey(Key::A) ? 1.f : 0.f);
        pad = padH_;
    } else if (name == "Vertical") {
        keys = (GetKey(Key::Up) || GetKey(Key::W) ? 1.f : 0.f) - (GetKey(Key::Down) || GetKey(Key::S) ? 1.f : 0.f);
        pad = padV_;
    }
    return keys != 0 ? keys : pad;
}

}  // namespace engine
