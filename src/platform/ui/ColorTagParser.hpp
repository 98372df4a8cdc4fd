#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Color.hpp"

namespace engine {

// A stretch of text in one colour; no colour means the text's own.
struct ColoredRun {
    std::string text;
    std::optional<Color32> color;
    bool operator==(const ColoredRun&) const = default;
};

// Splits a text with inline colour tags, `<color=#RRGGBB>`...`</color>` or
// `<color=#RRGGBBAA>`, into runs. Tags nest. A tag that is malformed, or an
// opening or closing tag without its partner, stays in the text as it was typed.
class ColorTagParser {
public:
    static std::vector<ColoredRun> Parse(std::string_view text);
};

}  // namespace engine
