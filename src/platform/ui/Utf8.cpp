/*
 * Converts between code points and UTF-8 bytes. Append refuses what has no UTF-8 form, while
 * Decode replaces what it cannot read, so malformed text still gives a result.
 */
#include "platform/ui/Utf8.hpp"

namespace engine::utf8 {

bool IsValid(std::uint32_t cp) { return cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF); }

// An invalid code point adds nothing.
void Append(std::string& out, std::uint32_t cp) {
    if (!IsValid(cp)) return;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        // U+00E9 becomes C3 A9: the top bits 3 go into the lead byte, the low six bits 0x29 into
        // the next.
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

static bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

void PopBack(std::string& text) {
    if (text.empty()) return;
    std::size_t end = text.size();
    std::size_t start = end - 1;
    // At most three continuation bytes belong to one character.
    while (start > 0 && end - start < 4 && IsContinuation(text[start])) --start;
    // Malformed text made only of continuation bytes loses at most four of them.
    text.erase(start);
}

std::size_t Count(std::string_view text) { return Decode(text).size(); }

std::vector<std::uint32_t> Decode(std::string_view s) {
    std::vector<std::uint32_t> out;
    std::size_t i = 0;
    while (i < s.size()) {
        auto b = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits tell how many bytes follow; -1 marks a stray continuation byte
        // or an impossible lead.
        int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
        if (extra < 0) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask keeps the lead's payload: 0x1F, 0x0F or 0x07 for one, two or three following
        // bytes.
        std::uint32_t cp = extra == 0 ? b : b & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            if (i + k >= s.size() || !IsContinuation(s[i + k])) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        }
        static constexpr std::uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        // The minimum rejects overlong forms: C0 80 would decode to 0, below 0x80.
        if (!ok || cp < kMin[extra] || !IsValid(cp)) {
            out.push_back(0xFFFD);
            // Steps one byte only, so E2 41 gives U+FFFD and then a whole 'A'.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

}  // namespace engine::utf8
