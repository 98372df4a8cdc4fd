#pragma once
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "platform/Color.hpp"
#include "platform/render/Sprite.hpp"

namespace content::art {

// A pixel canvas painted with simple shapes (discs, ellipses, boxes, round-ended
// strokes) and finished with a dark outline: how the characters drawn by code
// are made. Coordinates are pixels, row 0 at the top; a shape covers the pixels
// whose centres fall inside it.
class ShapeCanvas {
public:
    ShapeCanvas(int width, int height)
        : width_(width), height_(height), px_(static_cast<std::size_t>(width * height), engine::Color32{0, 0, 0, 0}) {}

    int width() const { return width_; }
    int height() const { return height_; }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    engine::Color32& At(int x, int y) { return px_[static_cast<std::size_t>(y * width_ + x)]; }
    engine::Color32 At(int x, int y) const { return px_[static_cast<std::size_t>(y * width_ + x)]; }

    void Dot(int x, int y, engine::Color32 c) {
        if (Inside(x, y)) At(x, y) = c;
    }
    template <class F>
    void Fill(F&& inside, engine::Color32 c) {
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                if (inside(x + 0.5f, y + 0.5f)) At(x, y) = c;
    }
    void Disc(float cx, float cy, float r, engine::Color32 c) {
        Fill([&](float x, float y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; }, c);
    }
    void Ellipse(float cx, float cy, float rx, float ry, engine::Color32 c) {
        Fill([&](float x, float y) { return std::pow((x - cx) / rx, 2.f) + std::pow((y - cy) / ry, 2.f) <= 1; }, c);
    }
    void Box(int x0, int y0, int x1, int y1, engine::Color32 c) {  // corners included
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) Dot(x, y, c);
    }
    void Stroke(float x0, float y0, float x1, float y1, float r, engine::Color32 c) {
        Fill([&](float x, float y) {
            const float dx = x1 - x0, dy = y1 - y0;
            const float len2 = dx * dx + dy * dy;
            const float t = std::clamp(len2 > 0 ? ((x - x0) * dx + (y - y0) * dy) / len2 : 0.f, 0.f, 1.f);
            const float ex = x0 + t * dx - x, ey = y0 + t * dy - y;
            return ex * ex + ey * ey <= r * r;
        }, c);
    }
    // Every clear pixel next to a solid one takes colour `c`.
    void Outline(engine::Color32 c) {
        std::vector<engine::Color32> out = px_;
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) {
                if (At(x, y).a != 0) continue;
                for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
                    if (Inside(x + dx, y + dy) && At(x + dx, y + dy).a > 100) {
                        out[static_cast<std::size_t>(y * width_ + x)] = c;
                        break;
                    }
            }
        px_ = std::move(out);
    }
    // The canvas turned a quarter clockwise (the top goes to the right).
    ShapeCanvas TurnedClockwise() const {
        ShapeCanvas t(height_, width_);
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) t.At(height_ - 1 - y, x) = At(x, y);
        return t;
    }

    engine::SpriteRef Make(std::string name, float pixelsPerUnit, glm::vec2 pivot = {0.5f, 0.5f}) const {
        auto s = std::make_shared<engine::Sprite>();
        s->name = std::move(name);
        s->width = width_;
        s->height = height_;
        s->pixels = px_;
        s->pixelsPerUnit = pixelsPerUnit;
        s->pivot = pivot;
        return s;
    }

private:
    int width_, height_;
    std::vector<engine::Color32> px_;
};

}  // namespace content::art
