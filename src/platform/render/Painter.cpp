/*
 * Turns sprites, plain rectangles and textures into SDL draw calls. DrawSprite and DrawTexture
 * describe a rectangle as columns and rows of positions with texture coordinates and pass them to
 * Grid, which leaves maps without rotation or shear to Blits and sends triangles for the rest.
 * DrawRadial builds its own triangle fan. Grid and DrawRadial share the vertex and index buffers,
 * so each clears them before filling.
 */
#include "platform/render/Painter.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/render/RenderBackend.hpp"
#include "platform/render/Screen.hpp"

namespace engine {

SDL_Color ToSdl(Color c) {
    Color32 c8 = c.to32();
    return {c8.r, c8.g, c8.b, c8.a};
}

// renderer_ is declared before textures_, so it is already set when the cache is built from it.
Painter::Painter(RenderBackend& backend) : backend_(backend), renderer_(backend.renderer()), textures_(renderer_) {
    white_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1, 1);
    const Uint32 opaqueWhite = 0xffffffffu;
    SDL_UpdateTexture(white_, nullptr, &opaqueWhite, 4);
    SDL_SetTextureBlendMode(white_, SDL_BLENDMODE_BLEND);
}

// Must run while the backend's renderer still exists, because destroying an SDL renderer frees its
// textures too.
Painter::~Painter() { SDL_DestroyTexture(white_); }

float Painter::pixelScale() const { return backend_.pixelScale(); }

void Painter::Clear(Color color) {
    SDL_Color c = ToSdl(color);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
    SDL_RenderClear(renderer_);
}

// Tests the bounding box of the four mapped corners, so a turned rectangle just outside a screen
// corner may still pass, but a visible one is not dropped.
bool Painter::OnScreen(const Affine2& m, Rect r) const {
    glm::vec2 corners[] = {m(r.min), m({r.max.x, r.min.y}), m(r.max), m({r.min.x, r.max.y})};
    glm::vec2 lo = corners[0], hi = corners[0];
    for (auto& c : corners) {
        lo = glm::min(lo, c);
        hi = glm::max(hi, c);
    }
    return hi.x >= 0 && hi.y >= 0 && lo.x <= kLogicalWidth && lo.y <= kLogicalHeight;
}

// A grid of nx * ny vertices: one quad when simple, nine when sliced.
void Painter::Grid(SDL_Texture* texture, const Affine2& m, const float* xs, const float* us, int nx, const float* ys,
                   const float* vs, int ny, SDL_Color color) {
    if (m.x.y == 0.f && m.y.x == 0.f) return Blits(texture, m, xs, us, nx, ys, vs, ny, color);
    vertices_.clear();
    indices_.clear();
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
            glm::vec2 p = m({xs[i], ys[j]});
            vertices_.push_back({{p.x, p.y}, color, {us[i], vs[j]}});
        }
    for (int j = 0; j + 1 < ny; ++j)
        for (int i = 0; i + 1 < nx; ++i) {
            // a and b lie on one row, c and d on the next: with nx = 4, cell (1, 1) uses vertices
            // 5, 6, 9 and 10.
            int a = j * nx + i, b = a + 1, c = a + nx, d = c + 1;
            indices_.insert(indices_.end(), {a, b, d, a, d, c});
        }
    SDL_RenderGeometry(renderer_, texture, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                       static_cast<int>(indices_.size()));
}

// Unturned quads go through SDL's rectangle copy, which on the software renderer
// is several times faster than its triangle filler.
void Painter::Blits(SDL_Texture* texture, const Affine2& m, const float* xs, const float* us, int nx, const float* ys,
                    const float* vs, int ny, SDL_Color color) {
    int tw = 1, th = 1;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    // SDL keeps these values on the texture, so each call sets them again; otherwise the previous
    // tint would carry over.
    SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(texture, color.a);
    // Local y is up and the screen's is down, so an upright picture has m.y.y < 0.
    int flip = (m.x.x < 0.f ? SDL_FLIP_HORIZONTAL : 0) | (m.y.y > 0.f ? SDL_FLIP_VERTICAL : 0);
    for (int j = 0; j + 1 < ny; ++j)
        for (int i = 0; i + 1 < nx; ++i) {
            // Edges on whole pixels, each rounded once, so the slices of a sliced
            // sprite meet without a seam between them.
            glm::vec2 a = glm::round(m({xs[i], ys[j]})), b = glm::round(m({xs[i + 1], ys[j + 1]}));
            SDL_FRect dst{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
            if (dst.w <= 0.f || dst.h <= 0.f) continue;
            // Texture coordinates may run backwards (v goes from 1 to 0), so they are sorted
            // before scaling to texels.
            float u0 = std::min(us[i], us[i + 1]) * tw, u1 = std::max(us[i], us[i + 1]) * tw;
            float v0 = std::min(vs[j], vs[j + 1]) * th, v1 = std::max(vs[j], vs[j + 1]) * th;
            // The start truncates and the end rounds, with at least one texel kept: a fill of 0.01
            // on a 32 pixel wide texture ends at 0.32, which rounds to 0 and is raised to 1.
            int x0 = static_cast<int>(u0), y0 = static_cast<int>(v0);
            SDL_Rect src{x0, y0, std::max(1, static_cast<int>(std::lround(u1)) - x0),
                         std::max(1, static_cast<int>(std::lround(v1)) - y0)};
            if (flip)
                SDL_RenderCopyExF(renderer_, texture, &src, &dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
            else
                SDL_RenderCopyF(renderer_, texture, &src, &dst);
        }
}

void Painter::DrawSprite(const SpriteRef& sprite, const Affine2& m, Rect r, Color tint, bool sliced,
                         float unitsPerPixel, float fill) {
    if (tint.a <= 0.f || !OnScreen(m, r)) return;
    SDL_Texture* texture = sprite ? textures_.Get(sprite) : white_;
    if (!texture) return;
    SDL_Color color = ToSdl(tint);
    // This branch returns before `fill` is looked at, so a sliced sprite with a border is drawn
    // whole whatever its fill.
    if (sliced && sprite && sprite->border != glm::vec4(0.f)) {
        const Sprite& s = *sprite;
        // Borders in local units, shrunk evenly when the rectangle is smaller than both together.
        float left = s.border.x * unitsPerPixel, bottom = s.border.y * unitsPerPixel;
        float right = s.border.z * unitsPerPixel, top = s.border.w * unitsPerPixel;
        glm::vec2 size = r.size();
        // Borders of 8 and 8 in a width of 10 are scaled by 10 / 16 to 5 each, so the middle
        // column becomes empty instead of folding over.
        float kx = left + right > size.x && left + right > 0 ? size.x / (left + right) : 1.f;
        float ky = bottom + top > size.y && bottom + top > 0 ? size.y / (bottom + top) : 1.f;
        float xs[] = {r.min.x, r.min.x + left * kx, r.max.x - right * kx, r.max.x};
        float ys[] = {r.min.y, r.min.y + bottom * ky, r.max.y - top * ky, r.max.y};
        // Texture coordinates a hair inside each texel edge: the software renderer truncates
        // them to whole texels, and 1 - 1/3 in floats lands just short of texel 4 of 6.
        const float w = static_cast<float>(s.width), h = static_cast<float>(s.height), hair = 1e-4f;
        float us[] = {0.f, (s.border.x + hair) / w, (w - s.border.z + hair) / w, 1.f};
        // v counts down from the top row while ys climbs from the bottom, so a bottom border of 2
        // on a 6 texel high sprite lands at (4 + hair) / 6.
        float vs[] = {1.f, (h - s.border.y + hair) / h, (s.border.w + hair) / h, 0.f};
        Grid(texture, m, xs, us, 4, ys, vs, 4, color);
        return;
    }
    fill = std::clamp(fill, 0.f, 1.f);
    if (fill <= 0.f) return;
    float xs[] = {r.min.x, r.min.x + r.size().x * fill};
    // Cut by the same share as the width, so the picture is cropped, not squeezed: 0.25 shows its
    // left quarter.
    float us[] = {0.f, fill};
    float ys[] = {r.min.y, r.max.y};
    float vs[] = {1.f, 0.f};
    Grid(texture, m, xs, us, 2, ys, vs, 2, color);
}

void Painter::DrawTexture(SDL_Texture* texture, const Affine2& m, Rect r, Color tint) {
    if (!texture || tint.a <= 0.f || !OnScreen(m, r)) return;
    float xs[] = {r.min.x, r.max.x}, us[] = {0.f, 1.f};
    float ys[] = {r.min.y, r.max.y}, vs[] = {1.f, 0.f};
    Grid(texture, m, xs, us, 2, ys, vs, 2, ToSdl(tint));
}

void Painter::DrawRadial(const SpriteRef& sprite, const Affine2& m, Rect r, Color tint, float fill) {
    fill = std::clamp(fill, 0.f, 1.f);
    if (fill >= 1.f) return DrawSprite(sprite, m, r, tint);
    if (fill <= 0.f || tint.a <= 0.f || !OnScreen(m, r)) return;
    SDL_Texture* texture = sprite ? textures_.Get(sprite) : white_;
    if (!texture) return;
    constexpr float kTurn = 2.f * std::numbers::pi_v<float>;
    const glm::vec2 c = r.center(), half = r.size() * 0.5f;
    // The texture coordinates below divide by the size, so an empty or inverted rectangle stops
    // here.
    if (half.x <= 0 || half.y <= 0) return;
    // Angles clockwise from straight up; the fan needs a vertex at every corner it passes.
    const float corner = std::atan2(half.x, half.y);
    const float sweep = fill * kTurn;
    std::vector<float> angles{0.f};
    // The corners in clockwise order from the top right. On a square with fill 0.5 the sweep is
    // 180 degrees, so the angles become 0, 45, 135 and 180 degrees.
    for (float a : {corner, kTurn / 2 - corner, kTurn / 2 + corner, kTurn - corner})
        if (a < sweep) angles.push_back(a);
    angles.push_back(sweep);
    SDL_Color color = ToSdl(tint);
    auto vertex = [&](glm::vec2 local) {
        glm::vec2 p = m(local);
        glm::vec2 uv((local.x - r.min.x) / r.size().x, 1.f - (local.y - r.min.y) / r.size().y);
        return SDL_Vertex{{p.x, p.y}, color, {uv.x, uv.y}};
    };
    vertices_.clear();
    indices_.clear();
    vertices_.push_back(vertex(c));
    for (float a : angles) {
        glm::vec2 d(std::sin(a), std::cos(a));
        // Distance from the centre to the first edge met along d. A direction almost parallel to
        // an edge pair gets a huge distance there, so the other axis decides.
        float t = std::min(std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : 1e9f,
                           std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : 1e9f);
        vertices_.push_back(vertex(c + d * t));
    }
    // Vertex 0 is the centre, and each two neighbouring rim points make a triangle with it: four
    // angles give three triangles.
    for (int i = 1; i + 1 < static_cast<int>(vertices_.size()); ++i) indices_.insert(indices_.end(), {0, i, i + 1});
    SDL_RenderGeometry(renderer_, texture, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                       static_cast<int>(indices_.size()));
}

}  // namespace engine
