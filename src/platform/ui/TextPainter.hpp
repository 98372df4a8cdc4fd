#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/Color.hpp"
#include "platform/render/Affine2.hpp"
#include "platform/ui/UI.hpp"

struct SDL_Texture;

namespace engine {

class Component;
class FontLibrary;
class Painter;

struct TextStyle {
    int fontSize = 24;
    bool monospace = false;
    TextAlign align = TextAlign::Center;
    Color color{1, 1, 1, 1};
    bool colorTags = true;   // read `<color=...>` tags; off for what the player types
    float wrapWidth = 0.f;   // break lines between words to stay this wide (0: never)
    float scale = 1.f;       // drawn this many times its size (a canvas's UI size): rasterised that sharp
};

// Draws texts with SDL_ttf. Each owner (a Text or a field) keeps one texture
// that is remade only when its content or style changes; only the alpha of the
// colour is applied at drawing time, so fading costs nothing. Lines break at
// '\n' and, when asked, between words; the block sits in the middle of the
// rectangle's height.
class TextPainter {
public:
    TextPainter(Painter& painter, FontLibrary& fonts) : painter_(painter), fonts_(fonts) {}
    ~TextPainter();
    TextPainter(const TextPainter&) = delete;
    TextPainter& operator=(const TextPainter&) = delete;

    // Returns where the text went, in the rectangle's local pixels (empty when nothing was drawn).
    Rect Draw(const Component& owner, std::string_view text, const TextStyle& style, const Affine2& toScreen,
              Rect rect);
    void DropUnused();
    // How big `owner`'s text was when last drawn, in its rectangle's local pixels (0 when never drawn).
    glm::vec2 DrawnSize(const Component& owner) const;

private:
    struct Entry {
        std::weak_ptr<const Component> owner;
        std::string key;
        SDL_Texture* texture = nullptr;
        glm::vec2 size{0.f};   // logical pixels
    };
    void Render(Entry& e, std::string_view text, const TextStyle& style, float scale);

    Painter& painter_;
    FontLibrary& fonts_;
    std::unordered_map<const Component*, Entry> entries_;
};

}  // namespace engine
