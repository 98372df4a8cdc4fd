/*
 * Builds closures that judge an option's text and answer with a refusal or an empty string. The
 * numeric ones parse the text whole and tell malformed input, which is quoted back, from a number
 * out of bounds.
 */
#include "platform/OptionChecks.hpp"

#include <charconv>
#include <cmath>

#include <fmt/format.h>

#include "platform/DecimalNumber.hpp"

namespace engine {

OptionCheck WholeNumber(std::int64_t min, std::int64_t max) {
    return [min, max](std::string& text) -> std::string {
        const std::string range = fmt::format("must be a whole number from {} to {}", min, max);
        // from_chars reads decimal only: no base prefix, no leading '+', no spaces.
        std::int64_t v = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        // Stopping short of the end means trailing characters: "12x" parses as 12 but is refused.
        // Overflow is not malformed, so it falls through to the range refusal.
        if (text.empty() || end != text.data() + text.size() || ec == std::errc::invalid_argument)
            return fmt::format("'{}' is not a whole number in decimal digits; it {}", text, range);
        if (ec != std::errc() || v < min || v > max) return range;
        text = std::to_string(v);  // "010" is ten here, not eight
        return "";
    };
}

OptionCheck RealNumber(double min, double max, bool minIncluded) {
    return [=](std::string& text) -> std::string {
        const std::string range = minIncluded ? fmt::format("must be a number from {:g} to {:g}", min, max)
                                              : fmt::format("must be a number more than {:g} and at most {:g}", min, max);
        double v = 0;
        auto [end, ec] = ParseDecimal(text.data(), text.data() + text.size(), v);
        // NaN compares false with both bounds, so it has to be caught before them.
        if (text.empty() || end != text.data() + text.size() || ec == std::errc::invalid_argument || std::isnan(v))
            return fmt::format("'{}' is not a number; it {}", text, range);
        // With min 0 not included, 0 is refused by the equality test, while 0.5 passes if max
        // allows it.
        if (ec != std::errc() || !std::isfinite(v) || v < min || (!minIncluded && v == min) || v > max) return range;
        return "";
    };
}

OptionCheck NotEmptyText() {
    return [](std::string& text) -> std::string { return text.empty() ? "must not be empty" : ""; };
}

}  // namespace engine
