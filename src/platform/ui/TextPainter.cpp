/*
 * Draws each component's text from a cached texture and rasterises it again only when something
 * that shapes its pixels has changed. Draw builds a key from the style, scale and text, and on a
 * mismatch hands the entry to Render, which parses colour tags, cuts and wraps lines, and copies
 * the pieces onto one surface. Widths inside Render are in scaled pixels; the stored size is
 * divided back to layout pixels. Entries are found by the owner's address, so textures of dead
 * owners stay until DropUnused or the destructor frees them.
 */
#include "platform/ui/TextPainter.hpp"

#include <cmath>
#include <cstring>
#include <vector>

#include <SDL.h>
#include <SDL_ttf.h>
#include <fmt/format.h>

#include "platform/Component.hpp"
#include "platform/render/Painter.hpp"
#include "platform/ui/ColorTagParser.hpp"
#include "platform/ui/FontLibrary.hpp"

namespace engine {

TextPainter::~TextPainter() {
    // The textures belong to the painter's SDL renderer, so this has to run while that renderer
    // still exists.
    for (auto& [owner, e] : entries_) SDL_DestroyTexture(e.texture);
}

void TextPainter::DropUnused() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.owner.expired()) {
            SDL_DestroyTexture(it->second.texture);
            // erase returns the next entry, which is why only the other branch advances the
            // iterator.
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

glm::vec2 TextPainter::DrawnSize(const Component& owner) const {
    const auto it = entries_.find(&owner);
    // The texture is checked as well, because a failed Render leaves the size of an earlier one
    // behind.
    return it == entries_.end() || !it->second.texture ? glm::vec2(0.f) : it->second.size;
}

Rect TextPainter::Draw(const Component& owner, std::string_view text, const TextStyle& style, const Affine2& toScreen,
                       Rect rect) {
    // Returning before the entry is touched keeps the texture of a fully faded text for when it
    // comes back.
    if (text.empty() || style.color.a <= 0.f) return {};
    const float scale = painter_.pixelScale() * style.scale;
    // Alpha is fixed at 1 and left out of the key; otherwise each step of a fade would rasterise
    // the text again.
    Color32 rgb = Color(style.color.r, style.color.g, style.color.b, 1.f).to32();
    std::string key = fmt::format("{}|{}|{}|{}|{:02x}{:02x}{:02x}|{}|{}|", style.fontSize, style.monospace,
                                  static_cast<int>(style.align), style.colorTags, rgb.r, rgb.g, rgb.b, scale,
                                  style.wrapWidth);
    // The text goes last, so a '|' typed in it cannot be taken for a separator between the style's
    // fields.
    key += text;
    Entry& e = entries_[&owner];
    // A new component can get the address of a destroyed one. The weak pointer tells them apart,
    // even when both keys are equal. The owner must be held by a shared_ptr, or the lock gives
    // null and the text is rendered on every call.
    if (e.owner.lock().get() != &owner || e.key != key) {
        e.owner = owner.weak_from_this();
        // Stored before rendering, so a text that could not be rendered is not tried again until
        // its key changes.
        e.key = std::move(key);
        Render(e, text, style, scale);
    }
    if (!e.texture) return {};
    float x = style.align == TextAlign::Left    ? rect.min.x
              : style.align == TextAlign::Right ? rect.max.x - e.size.x
                                                : rect.center().x - e.size.x * 0.5f;
    // y points up here: a text 30 high in a rectangle from 0 to 100 gets its top at 65 and its
    // bottom at 35. A text larger than the rectangle simply reaches past it.
    float top = rect.center().y + e.size.y * 0.5f;
    Rect where{{x, top - e.size.y}, {x + e.size.x, top}};
    // The colours are already in the texture, so the tint is white and carries only the alpha.
    painter_.DrawTexture(e.texture, toScreen, where, Color(1, 1, 1, style.color.a));
    return where;
}

namespace {

// A stretch of one line in one colour; its width is in the font's scaled pixels and must be
// measured again whenever the text changes.
struct Piece {
    std::string text;
    SDL_Color color;
    int width;
};
using Line = std::vector<Piece>;

int Measure(TTF_Font* font, const std::string& text) {
    int w = 0, h = 0;
    return text.empty() || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0 ? 0 : w;
}

// Runs cut at '\n' into lines of coloured pieces.
std::vector<Line> SplitLines(TTF_Font* font, const std::vector<ColoredRun>& runs, Color32 base) {
    // Starting with one line and adding one per '\n' keeps blank lines: "a\n\nb" gives three, the
    // middle one without pieces.
    std::vector<Line> lines(1);
    for (const ColoredRun& run : runs) {
        Color32 c = run.color.value_or(base);
        std::size_t start = 0;
        while (true) {
            std::size_t end = run.text.find('\n', start);
            std::string part = run.text.substr(start, end == std::string::npos ? std::string::npos : end - start);
            if (!part.empty()) {
                // Measured before the push, since moving the part empties it.
                int w = Measure(font, part);
                lines.back().push_back({std::move(part), {c.r, c.g, c.b, c.a}, w});
            }
            if (end == std::string::npos) break;
            lines.emplace_back();
            start = end + 1;
        }
    }
    return lines;
}

// Greedy word wrap: a line breaks before a word (after a space) that would pass
// `maxWidth`; a word longer than the line stays whole.
std::vector<Line> Wrap(TTF_Font* font, std::vector<Line> lines, int maxWidth) {
    std::vector<Line> out;
    // A broken line's last space would push it off centre.
    auto finish = [&](Line& line) {
        if (!line.empty() && !line.back().text.empty() && line.back().text.back() == ' ') {
            line.back().text.pop_back();
            line.back().width = Measure(font, line.back().text);
        }
        out.push_back(std::move(line));
    };
    for (Line& line : lines) {
        int total = 0;
        for (auto& p : line) total += p.width;
        // A line that fits passes through untouched, trailing spaces included.
        if (total <= maxWidth) {
            out.push_back(std::move(line));
            continue;
        }
        Line current;
        int used = 0;
        // Kept across pieces, so a colour change in the middle of a word is not a place to break.
        bool afterSpace = false;
        for (const Piece& p : line)
            for (std::size_t start = 0; start < p.text.size();) {
                std::size_t space = p.text.find(' ', start);
                // Each word keeps its trailing space: "go on now" is taken as "go ", "on " and
                // "now".
                std::size_t end = space == std::string::npos ? p.text.size() : space + 1;
                std::string word = p.text.substr(start, end - start);
                start = end;
                // The space is left out of the test. With a limit of 100, 60 used and a bare word
                // of 40, the word still fits, though its space then takes the line past 100.
                std::string bare = word.back() == ' ' ? word.substr(0, word.size() - 1) : word;
                if (afterSpace && !current.empty() && used + Measure(font, bare) > maxWidth) {
                    finish(current);
                    current.clear();
                    used = 0;
                }
                afterSpace = word.back() == ' ';
                if (!current.empty() && std::memcmp(&current.back().color, &p.color, sizeof(SDL_Color)) == 0)
                    current.back().text += word;
                else
                    current.push_back({word, p.color, 0});
                // Kerning can make a joined text differ from the sum of its words, so the whole
                // piece is measured again and its old width replaced: 60 used, with a last piece
                // growing from 50 to 82, becomes 92.
                used -= current.back().width;
                current.back().width = Measure(font, current.back().text);
                used += current.back().width;
            }
        finish(current);
    }
    return out;
}

}  // namespace

// Every run is rasterised on its own and copied into one surface, lines stacked.
void TextPainter::Render(Entry& e, std::string_view text, const TextStyle& style, float scale) {
    SDL_DestroyTexture(e.texture);
    // Each early return below leaves this null, which Draw and DrawnSize take as nothing drawn.
    e.texture = nullptr;
    // The font is opened at its final size instead of stretching the texture: size 24 at scale 1.5
    // opens 36.
    TTF_Font* font = fonts_.Get(style.monospace, static_cast<int>(std::lround(style.fontSize * scale)));
    if (!font) return;

    const Color32 base = Color(style.color.r, style.color.g, style.color.b, 1.f).to32();
    std::vector<ColoredRun> runs =
        style.colorTags ? ColorTagParser::Parse(text) : std::vector<ColoredRun>{{std::string(text), std::nullopt}};
    std::vector<Line> lines = SplitLines(font, runs, base);
    if (style.wrapWidth > 0.f) lines = Wrap(font, std::move(lines), static_cast<int>(style.wrapWidth * scale));
    std::vector<int> widths;
    // A text of line breaks alone has no width; 1 keeps the surface from being empty.
    int width = 1;
    for (auto& line : lines) {
        int w = 0;
        for (auto& p : line) w += p.width;
        widths.push_back(w);
        width = std::max(width, w);
    }
    const int lineSkip = TTF_FontLineSkip(font);
    const int height = std::max(1, lineSkip * static_cast<int>(lines.size()));
    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!canvas) return;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Aligns each line within the block, while Draw aligns the block in the rectangle. In a
        // block 200 wide, a line of 80 starts at 0, 120 or 60 for left, right or centre.
        int x = style.align == TextAlign::Left    ? 0
                : style.align == TextAlign::Right ? width - widths[i]
                                                  : (width - widths[i]) / 2;
        for (auto& p : lines[i]) {
            if (SDL_Surface* s = TTF_RenderUTF8_Blended(font, p.text.c_str(), p.color)) {
                // Copied, not blended: blending onto a clear surface would darken the edges.
                SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
                SDL_Rect to{x, static_cast<int>(i) * lineSkip, s->w, s->h};
                SDL_BlitSurface(s, nullptr, canvas, &to);
                SDL_FreeSurface(s);
            }
            // Advances even when the piece could not be rendered, so those after it keep their
            // places.
            x += p.width;
        }
    }
    e.texture = SDL_CreateTextureFromSurface(painter_.sdl(), canvas);
    SDL_FreeSurface(canvas);
    if (!e.texture) return;
    SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(e.texture, SDL_ScaleModeLinear);
    // Back to layout pixels: a surface of 300 by 72 at scale 1.5 gives 200 by 48.
    e.size = glm::vec2(width, height) / scale;
}

}  // namespace engine
