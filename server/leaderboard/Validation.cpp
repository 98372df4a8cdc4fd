#include "leaderboard/Validation.hpp"

#include <cstdint>

namespace leaderboard {

bool IsCustomId(std::string_view id) {
    if (id.size() < kMinCustomId || id.size() > kMaxCustomId) return false;
    for (char c : id)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_'))
            return false;
    return true;
}

bool IsPlayerId(std::string_view id) {
    if (id.size() != 16) return false;
    for (char c : id)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

namespace {

// Decodes one UTF-8 character at `i`; false for a malformed, overlong or surrogate form.
bool Next(std::string_view s, std::size_t& i, std::uint32_t& c) {
    const auto b = static_cast<unsigned char>(s[i]);
    int extra = 0;
    // min is the smallest value that needs this many bytes. C0 80 decodes to 0, below its min of
    // 0x80, and is refused as overlong.
    std::uint32_t min = 0;
    if (b < 0x80) {
        c = b, extra = 0;
    } else if ((b & 0xE0) == 0xC0) {
        c = b & 0x1F, extra = 1, min = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
        c = b & 0x0F, extra = 2, min = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
        c = b & 0x07, extra = 3, min = 0x10000;
    } else {
        return false;
    }
    for (int k = 1; k <= extra; ++k) {
        // A character cut off by the end of the text fails here, before the missing byte is read.
        if (i + k >= s.size()) return false;
        const auto n = static_cast<unsigned char>(s[i + k]);
        if ((n & 0xC0) != 0x80) return false;
        // Each continuation byte adds six bits: C3 B1 starts as 3 and becomes (3 << 6) | 0x31 =
        // 0xF1.
        c = (c << 6) | (n & 0x3F);
    }
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    // i moves only on success and by at least 1, so the caller's loop ends.
    i += static_cast<std::size_t>(extra) + 1;
    return true;
}

bool IsControl(std::uint32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029; }

// Characters that show nothing or turn the text around: a name made of them
// passes for another player's, or reverses the rows shown beside it.
bool IsInvisible(std::uint32_t c) {
    constexpr std::uint32_t kRanges[][2] = {
        {0x061C, 0x061C},  // Arabic letter mark
        {0x180E, 0x180E},  // Mongolian vowel separator
        {0x200B, 0x200F},  // zero-width space, non-joiner, joiner; left-to-right and right-to-left marks
        {0x202A, 0x202E},  // embeddings and overrides
        {0x2060, 0x2064},  // word joiner and invisible operators
        {0x2066, 0x2069},  // isolates
        {0xFEFF, 0xFEFF},  // zero-width no-break space
    };
    for (const auto& [from, to] : kRanges)
        if (c >= from && c <= to) return true;
    return false;
}

}  // namespace

std::optional<std::string> CleanDisplayName(std::string_view raw, std::string& reason) {
    std::size_t from = 0, to = raw.size();
    while (from < to && (raw[from] == ' ' || raw[from] == '\t')) ++from;
    while (to > from && (raw[to - 1] == ' ' || raw[to - 1] == '\t')) --to;
    const std::string_view name = raw.substr(from, to - from);
    std::size_t count = 0;
    for (std::size_t i = 0; i < name.size(); ++count) {
        std::uint32_t c = 0;
        if (!Next(name, i, c)) {
            reason = "The display name is not valid UTF-8 text.";
            return std::nullopt;
        }
        if (IsControl(c)) {
            reason = "The display name must not contain control characters.";
            return std::nullopt;
        }
        if (IsInvisible(c)) {
            reason = "The display name must not contain invisible characters or ones that change the text's direction.";
            return std::nullopt;
        }
    }
    if (count < 1 || count > kMaxDisplayName) {
        reason = "The display name must have 1 to 25 characters (spaces at the ends do not count).";
        return std::nullopt;
    }
    return std::string(name);
}

}  // namespace leaderboard
