/*
 * Looks actions up by name, answers whether a key of one is pressed, and turns the whole set into
 * text and back. Bind and WithText both ask TakenBy before they put a key in a slot, which keeps a
 * key from working two actions. Key::None marks an empty slot, which counts neither as taken nor
 * as pressed.
 */
#include "platform/input/InputBindings.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "platform/input/Input.hpp"
#include "platform/input/KeyNames.hpp"

namespace engine {

const InputBindings::Action* InputBindings::Find(std::string_view action) const {
    for (const Action& a : actions_)
        if (a.name == action) return &a;
    return nullptr;
}

InputBindings::Action* InputBindings::FindMutable(std::string_view action) {
    return const_cast<Action*>(Find(action));
}

// Reserved keys are looked through first, so a key in both lists is reported by its reserved use.
std::string InputBindings::TakenBy(Key key) const {
    if (key == Key::None) return {};
    for (const Reserved& r : reserved_)
        if (r.key == key) return r.why;
    for (const Action& a : actions_)
        if (std::find(a.keys.begin(), a.keys.end(), key) != a.keys.end()) return a.name;
    return {};
}

// A refusal leaves the slots as they were. A key found in another slot of the same action is
// refused too. Key::None passes TakenBy, so binding it empties the slot.
std::string InputBindings::Bind(std::string_view action, std::size_t slot, Key key) {
    Action* a = FindMutable(action);
    if (!a) return fmt::format("there is no action '{}'", action);
    if (slot >= a->keys.size()) return fmt::format("'{}' has {} keys", action, a->keys.size());
    // Must come before TakenBy, which would find the key in this very slot and refuse it.
    if (a->keys[slot] == key) return {};
    if (std::string taken = TakenBy(key); !taken.empty())
        return fmt::format("{} is already taken ({})", KeyName(key), taken);
    a->keys[slot] = key;
    return {};
}

bool InputBindings::Down(const Input& input, std::string_view action) const {
    if (const Action* a = Find(action))
        for (Key k : a->keys)
            if (k != Key::None && input.GetKeyDown(k)) return true;
    return false;
}

bool InputBindings::Held(const Input& input, std::string_view action) const {
    if (const Action* a = Find(action))
        for (Key k : a->keys)
            if (k != Key::None && input.GetKey(k)) return true;
    return false;
}

// Writes empty slots too, so a key keeps its slot number when WithText reads it back.
std::string InputBindings::ToText() const {
    std::string out;
    for (const Action& a : actions_) {
        if (!out.empty()) out += ';';
        out += a.name + '=';
        for (std::size_t i = 0; i < a.keys.size(); ++i) out += (i ? "," : "") + std::string(KeyName(a.keys[i]));
    }
    return out;
}

std::optional<InputBindings> InputBindings::WithText(std::string_view text) const {
    // An action the text leaves out keeps its keys (one added since the text was written).
    InputBindings out = *this;
    std::vector<bool> seen(actions_.size(), false);
    // The first pass empties each action the text names before any key is placed. Without it, text
    // that swaps keys, such as left=D;right=A over the defaults, would be refused because right
    // still held D.
    for (std::string_view rest = text; !rest.empty();) {
        std::size_t end = rest.find(';'), eq = rest.find('=');
        if (Action* a = eq < end ? out.FindMutable(rest.substr(0, eq)) : nullptr)
            std::fill(a->keys.begin(), a->keys.end(), Key::None);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    while (!text.empty()) {
        std::size_t end = text.find(';');
        std::string_view part = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        std::size_t eq = part.find('=');
        if (eq == std::string_view::npos) return std::nullopt;
        Action* a = out.FindMutable(part.substr(0, eq));
        if (!a) return std::nullopt;
        // The copy's list is as long as the one `seen` was sized for, so the position fits both.
        const auto index = static_cast<std::size_t>(a - out.actions_.data());
        if (seen[index]) return std::nullopt;
        seen[index] = true;
        std::string_view keys = part.substr(eq + 1);
        // Fewer names than slots leave the rest empty: left=A fills the first slot and the second
        // stays None.
        for (std::size_t slot = 0; slot < a->keys.size(); ++slot) {
            std::size_t comma = keys.find(',');
            std::string_view name = keys.substr(0, comma);
            keys = comma == std::string_view::npos ? std::string_view() : keys.substr(comma + 1);
            if (name.empty() || name == "None") continue;
            auto key = KeyFromName(name);
            // Asks the copy as filled so far, which catches a key given twice in the text, one
            // held by an action the text leaves out, and a reserved one.
            if (!key || !out.TakenBy(*key).empty()) return std::nullopt;
            a->keys[slot] = *key;
        }
        if (!keys.empty()) return std::nullopt;  // more keys than slots
    }
    return out;
}

// The order of actions and slots counts; the reserved keys are not compared.
bool InputBindings::operator==(const InputBindings& o) const {
    if (actions_.size() != o.actions_.size()) return false;
    for (std::size_t i = 0; i < actions_.size(); ++i)
        if (actions_[i].name != o.actions_[i].name || actions_[i].keys != o.actions_[i].keys) return false;
    return true;
}

InputBindings DefaultBindings() {
    // The number of entries here fixes an action's slots, so the None entries of "pause" are
    // places that Bind can fill.
    InputBindings b({
        {"left", {Key::Left, Key::A}},
        {"right", {Key::Right, Key::D}},
        {"up", {Key::Up, Key::W}},
        {"down", {Key::Down, Key::S}},
        {"banana", {Key::Z, Key::Keypad1, Key::PadX}},
        {"lifebuoy", {Key::X, Key::Keypad2, Key::PadB}},
        {"jump", {Key::C, Key::Keypad3, Key::PadA}},
        {"pause", {Key::None, Key::None, Key::PadStart}},  // and Escape, always
    });
    b.reserved() = {{Key::Escape, "pause and back"}, {Key::H, "the rescue helicopter"}, {Key::F11, "full screen"},
                    {Key::F12, "screenshot"}, {Key::Return, "menus"}, {Key::Space, "menus"}};
    return b;
}

}  // namespace engine
