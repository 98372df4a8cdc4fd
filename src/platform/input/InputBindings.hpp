#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/Key.hpp"

namespace engine {

class Input;

// Which keys work each of the game's actions ("banana", "left"...). Each action
// has a fixed number of slots (a key each, or none); keys that the program keeps
// for itself (full screen, screenshots, pause and back) are reserved and cannot
// be bound. A key works one action only: binding it where it is already bound,
// or reserved, is refused with the reason.
//
// Stored as text, one action after another: `left=Left,A,PadLeft;right=...`,
// with `None` for an empty slot; an action the text leaves out keeps its keys.
// Text naming an unknown action or key, or a key twice, is refused as a whole,
// so a damaged setting falls back to what was there.
class InputBindings {
public:
    struct Action {
        std::string name;
        std::vector<Key> keys;  // its slots
    };
    struct Reserved {
        Key key;
        std::string why;        // what it does, for the refusal
    };

    InputBindings() = default;
    explicit InputBindings(std::vector<Action> actions) : actions_(std::move(actions)) {}

    const std::vector<Action>& actions() const { return actions_; }
    const Action* Find(std::string_view action) const;
    std::vector<Reserved>& reserved() { return reserved_; }
    const std::vector<Reserved>& reserved() const { return reserved_; }

    // Puts `key` in slot `slot` of `action`; the empty string when done, else why not.
    std::string Bind(std::string_view action, std::size_t slot, Key key);
    // The action a key works, or what it is reserved for; empty when it is free.
    std::string TakenBy(Key key) const;

    bool Down(const Input& input, std::string_view action) const;  // a key of it went down this frame
    bool Held(const Input& input, std::string_view action) const;

    std::string ToText() const;
    // The same actions with the slots read from `text`; nothing when the text is bad.
    std::optional<InputBindings> WithText(std::string_view text) const;

    bool operator==(const InputBindings& o) const;

private:
    Action* FindMutable(std::string_view action);
    std::vector<Action> actions_;
    std::vector<Reserved> reserved_;
};

// The game's actions and their usual keys, as the project's input settings hold
// them: walking (left and right also turn the lifeguard), the throws, the jump
// and the pause; H, F11, F12 and Escape are kept by the program.
InputBindings DefaultBindings();

}  // namespace engine
