/*
 * Turns a text with inline colour tags into coloured runs in three passes. Tokenize cuts it into
 * plain stretches and candidate tags, Parse then pairs openings with closings through a stack, and
 * a last walk keeps a stack of active colours while it builds the runs. Tokens only view the
 * caller's text; the runs own copies, so they outlive it.
 */
#include "platform/ui/ColorTagParser.hpp"

#include <cctype>
#include <cstdint>

namespace engine {

namespace {

struct Token {
    enum Kind { Text, Open, Close } kind;
    std::string_view source;
    Color32 color{};
    // Set once the pairing finds a partner; a tag left false is written out as text.
    bool matched = false;
};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The prefix must be given in lower case, since only `s` is lowered before comparing.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

// `<color=#` then 6 or 8 hex digits then `>`; the length of the tag, 0 when it is not one.
std::size_t OpenTag(std::string_view s, Color32& color) {
    constexpr std::string_view kStart = "<color=#";
    if (!StartsWithNoCase(s, kStart)) return 0;
    std::size_t digits = 0;
    while (kStart.size() + digits < s.size() && HexDigit(s[kStart.size() + digits]) >= 0) ++digits;
    std::size_t end = kStart.size() + digits;
    // For `<color=#FF8000>` the prefix is 8 long and 6 digits follow, so end is 14, where '>' must
    // stand, and the returned length is 15.
    if ((digits != 6 && digits != 8) || end >= s.size() || s[end] != '>') return 0;
    // Alpha starts at 255 because six digits fill only three channels. The pair "80" gives 8 * 16
    // + 0 = 128.
    std::uint8_t channel[4] = {0, 0, 0, 255};
    for (std::size_t k = 0; k < digits / 2; ++k)
        channel[k] = static_cast<std::uint8_t>(HexDigit(s[kStart.size() + 2 * k]) * 16 +
                                               HexDigit(s[kStart.size() + 2 * k + 1]));
    color = {channel[0], channel[1], channel[2], channel[3]};
    return end + 1;
}

std::vector<Token> Tokenize(std::string_view text) {
    constexpr std::string_view kClose = "</color>";
    std::vector<Token> tokens;
    std::size_t plainStart = 0, i = 0;
    auto flushPlain = [&](std::size_t end) {
        if (end > plainStart) tokens.push_back({Token::Text, text.substr(plainStart, end - plainStart)});
    };
    while (i < text.size()) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        Color32 color;
        std::string_view rest = text.substr(i);
        if (std::size_t n = OpenTag(rest, color)) {
            flushPlain(i);
            tokens.push_back({Token::Open, rest.substr(0, n), color});
            i += n;
            plainStart = i;
        } else if (StartsWithNoCase(rest, kClose)) {
            flushPlain(i);
            tokens.push_back({Token::Close, rest.substr(0, kClose.size())});
            i += kClose.size();
            plainStart = i;
        } else {
            // A '<' that starts no tag stays in the plain stretch. Moving on by one character
            // still finds the tag in `<<color=#FF0000>`.
            ++i;
        }
    }
    flushPlain(text.size());
    return tokens;
}

}  // namespace

std::vector<ColoredRun> ColorTagParser::Parse(std::string_view text) {
    std::vector<Token> tokens = Tokenize(text);
    // Pair the tags first, so that a partnerless one can be kept as plain text.
    std::vector<std::size_t> open;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].kind == Token::Open) {
            open.push_back(i);
        } else if (tokens[i].kind == Token::Close && !open.empty()) {
            // A closing tag takes the nearest opening still free, so with two openings and one
            // closing the outer opening stays unmatched.
            tokens[open.back()].matched = tokens[i].matched = true;
            open.pop_back();
        }
    }
    std::vector<ColoredRun> runs;
    std::vector<Color32> colors;
    auto add = [&](std::string_view piece) {
        std::optional<Color32> c;
        if (!colors.empty()) c = colors.back();
        // Neighbours of equal colour merge, so a partnerless tag joins the text around it instead
        // of splitting the run.
        if (!runs.empty() && runs.back().color == c)
            runs.back().text += piece;
        else
            runs.push_back({std::string(piece), c});
    };
    for (const Token& t : tokens) {
        if (t.kind == Token::Open && t.matched)
            colors.push_back(t.color);
        else if (t.kind == Token::Close && t.matched)
            colors.pop_back();
        else
            add(t.source);
    }
    return runs;
}

}  // namespace engine
