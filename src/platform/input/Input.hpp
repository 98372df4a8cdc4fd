#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/Subsystem.hpp"
#include "platform/input/InputBindings.hpp"
#include "platform/input/Key.hpp"

namespace engine {

// Pointers are told apart by a small id: the mouse is 0, each finger on a touch
// screen takes the lowest free id from 1 for as long as it is down.
using PointerId = std::uint8_t;
inline constexpr std::size_t kMaxPointers = 11;  // the mouse and ten fingers

// One thing that happened at the device, as backends feed it and replays store it.
struct InputEvent {
    // Background: the game's page or window went out of sight (a tab switched away from).
    enum Kind : std::uint8_t { KeyDown, KeyUp, PointerDown, PointerMove, PointerUp, AxisH, AxisV, Text, Background } kind;
    Key key = Key::None;
    glm::vec2 position{0.f};  // pointer, in logical screen pixels (0,0 top left)
    float value = 0;          // gamepad axis value in [-1, 1]
    std::uint32_t codepoint = 0;  // typed text, one character
    PointerId pointer = 0;    // which pointer, below kMaxPointers (others are dropped)
};

// A pointer that is down, or went up this frame.
struct Pointer {
    PointerId id = 0;
    glm::vec2 position{0.f};
    bool held = false;  // down at the end of the frame
    bool down = false;  // went down this frame
    bool up = false;    // went up this frame
};

class Input;

// Feeds events at the start of every frame, before Input takes them in (a test
// script, a replay), so the events land in the right frame whatever the order
// of the subsystems.
class InputSource {
public:
    virtual ~InputSource() = default;
    virtual void FeedFrame(Input& input) = 0;
};

// Is told, once a frame, what Input took in (a recorder).
class InputListener {
public:
    virtual ~InputListener() = default;
    virtual void TookIn(const std::vector<InputEvent>& events) = 0;
};

// The input state of the current frame. Backends (SDL, a script, a replay, the bot)
// Feed events before the frame; BeginFrame turns them into this frame's state.
class Input : public Subsystem {
public:
    Input() { FindAxisActions(); }
    void Feed(const InputEvent& e) { queued_.push_back(e); }
    void AddSource(InputSource& s) { sources_.push_back(&s); }
    void RemoveSource(InputSource& s) {
        std::erase(sources_, &s);
        if (exclusive_ == &s) exclusive_ = nullptr;
    }
    // While set, only this source feeds: events fed from elsewhere (the window, a
    // bot) are dropped at the start of each frame, so a replay is not disturbed.
    void TakeOnlyFrom(InputSource* s) { exclusive_ = s; }
    void AddListener(InputListener& l) { listeners_.push_back(&l); }
    void RemoveListener(InputListener& l) { std::erase(listeners_, &l); }

    // While muted (an advert over the game takes the input), the game reads an
    // empty frame: no keys, axes at 0, no pointers, no events. Input still follows
    // the devices, so a key held through it reads as held afterwards; listeners hear everything.
    void Mute(bool on) { muted_ = on; }
    bool muted() const { return muted_; }

    bool GetKeyDown(Key k) const { return !muted_ && down_[Index(k)]; }
    bool GetKey(Key k) const { return !muted_ && held_[Index(k)]; }
    bool GetKeyUp(Key k) const { return !muted_ && up_[Index(k)]; }
    // "Horizontal" and "Vertical": the keys of the actions "left" and "right",
    // "down" and "up" (arrows, A/D, W/S by default), else a gamepad's stick and d-pad; in [-1, 1].
    float GetAxis(std::string_view name) const;

    // The game's actions and their keys (DefaultBindings until a player rebinds).
    // New keys take effect at the start of the next frame, so a recorder sees
    // the frame they start in and a replay can start them in the same one.
    const InputBindings& bindings() const { return bindings_; }
    const InputBindings& nextBindings() const { return pendingBindings_ ? *pendingBindings_ : bindings_; }
    void SetBindings(InputBindings b) { pendingBindings_ = std::move(b); }
    bool bindingsChanged() const { return bindingsChanged_; }  // this frame started with new keys
    // Asked a few times a frame by name: in a frame where no key went down, no name is looked up.
    bool GetActionDown(std::string_view action) const { return anyKeyDown_ && bindings_.Down(*this, action); }
    bool GetAction(std::string_view action) const { return bindings_.Held(*this, action); }

    // Every pointer down this frame or lifted in it, the earliest pressed first.
    std::span<const Pointer> pointers() const { return {pointers_.data(), muted_ ? 0 : pointerCount_}; }
    const Pointer* pointer(PointerId id) const;  // null when that pointer is not in pointers()

    // The first pointer of pointers(), for code that follows one pointer only.
    bool pointerDown() const { return !pointers().empty() && pointers_[0].down; }  // went down this frame
    bool pointerHeld() const { return !pointers().empty() && pointers_[0].held; }
    bool pointerUp() const { return !pointers().empty() && pointers_[0].up; }      // went up this frame
    // Where the first pointer is, or where the last first pointer was lifted.
    glm::vec2 pointerPosition() const { return !pointers().empty() ? pointers_[0].position : lastPointerPos_; }
    // The game went out of sight this frame (InputEvent::Background).
    bool backgrounded() const { return !muted_ && backgrounded_; }
    const std::vector<std::uint32_t>& typed() const { return muted_ ? kNoText : typed_; }

    void BeginFrame() override;
    const std::vector<InputEvent>& frameEvents() const { return muted_ ? kNoEvents : frame_; }  // what BeginFrame took in

private:
    static std::size_t Index(Key k) { return static_cast<std::size_t>(k); }
    // The actions behind the axes, by their place in bindings_ (looked up again
    // when the bindings change, not by name at every read): left, right, down, up.
    enum AxisAction { kLeft, kRight, kDown, kUp, kAxisActions };
    std::array<std::size_t, kAxisActions> axisActions_{};
    void FindAxisActions();
    bool AxisActionHeld(AxisAction a) const;
    Pointer* FindPointer(PointerId id);
    void TakeInPointer(const InputEvent& e);
    void DropLiftedPointers();
    static constexpr std::size_t kKeys = static_cast<std::size_t>(Key::Count);
    std::vector<InputEvent> queued_, frame_;
    std::vector<InputSource*> sources_;
    std::vector<InputListener*> listeners_;
    InputSource* exclusive_ = nullptr;
    std::array<bool, kKeys> down_{}, held_{}, up_{};
    bool anyKeyDown_ = false;  // some down_ is set
    bool backgrounded_ = false;
    float padH_ = 0, padV_ = 0;
    std::array<Pointer, kMaxPointers> pointers_{};  // the first pointerCount_ are in use, a fixed list
    std::size_t pointerCount_ = 0;
    glm::vec2 lastPointerPos_{0.f};
    std::vector<std::uint32_t> typed_;
    InputBindings bindings_ = DefaultBindings();
    std::optional<InputBindings> pendingBindings_;
    bool bindingsChanged_ = false;
    bool muted_ = false;
    static inline const std::vector<InputEvent> kNoEvents{};
    static inline const std::vector<std::uint32_t> kNoText{};
};

}  // namespace engine
