#include "platform/ui/TextPainter.hpp"

#include <cmath>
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
    for (auto& [owner, e] : entries_) SDL_DestroyTexture(e.texture);
}

void TextPainter::DropUnused() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.owner.expired()) {
            SDL_DestroyTexture(it->second.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

Rect TextPainter::Draw(const Component& owner, std::string_view text, const TextStyle& style, const Affine2& toScreen,
                       Rect rect) {
    if (text.empty() || style.color.a <= 0.f) return {};
    const float scale = painter_.pixelScale();
    Color32 rgb = Color(style.color.r, style.color.g, style.color.b, 1.f).to32();
    std::string key = fmt::format("{}|{}|{}|{}|{:02x}{:02x}{:02x}|{}|", style.fontSize, style.monospace,
                                  static_cast<int>(style.align), style.colorTags, rgb.r, rgb.g, rgb.b, scale);
    key += text;
    Entry& e = entries_[&owner];
    if (e.owner.lock().get() != &owner || e.key != key) {
        e.owner = owner.weak_from_this();
        e.key = std::move(key);
        Render(e, text, style, scale);
    }
    if (!e.texture) return {};
    float x = style.align == TextAlign::Left    ? rect.min.x
              : style.align == TextAlign::Right ? rect.max.x - e.size.x
                                                : rect.center().x - e.size.x * 0.5f;
    float top = rect.center().y + e.size.y * 0.5f;
    Rect where{{x, top - e.size.y}, {x + e.size.x, top}};
    painter_.DrawTexture(e.texture, toScreen, where, Color(1, 1, 1, style.color.a));
    return where;
}

// Every run is rasterised on its own and copied into one surface, lines stacked.
void TextPainter::Render(Entry& e, std::string_view text, const TextStyle& style, float scale) {
    SDL_DestroyTexture(e.texture);
    e.texture = nullptr;
    TTF_Font* font = fonts_.Get(style.monospace, static_cast<int>(std::lround(style.fontSize * scale)));
    if (!font) return;

    struct Piece {
        std::string text;
        SDL_Color color;
        int width;
    };
    std::vector<std::vector<Piece>> lines(1);
    const Color32 base = Color(style.color.r, style.color.g, style.color.b, 1.f).to32();
    std::vector<ColoredRun> runs =
        style.colorTags ? ColorTagParser::Parse(text) : std::vector<ColoredRun>{{std::string(text), std::nullopt}};
    for (const ColoredRun& run : runs) {
        Color32 c = run.color.value_or(base);
        std::size_t start = 0;
        while (start <= run.text.size()) {
            std::size_t end = run.text.find('\n', start);
            std::string part = run.text.substr(start, end == std::string::npos ? std::string::npos : end - start);
            if (!part.empty()) {
                int w = 0, h = 0;
                TTF_SizeUTF8(font, part.c_str(), &w, &h);
                lines.back().push_back({std::move(part), {c.r, c.g, c.b, c.a}, w});
            }
            if (end == std::string::npos) break;
            lines.emplace_back();
            start = end + 1;
        }
    }
    std::vector<int> widths;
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
            x += p.width;
        }
    }
    e.texture = SDL_CreateTextureFromSurface(painter_.sdl(), canvas);
    SDL_FreeSurface(canvas);
    if (!e.texture) return;
    SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(e.texture, SDL_ScaleModeLinear);
    e.size = glm::vec2(width, height) / scale;
}

}  // namespace engine
