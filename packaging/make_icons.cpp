// Draws the game's icon at the sizes a desktop asks for, from the lifeguard's own
// sprite: a rounded tile of sea over sand, a lifebuoy behind him, his figure in
// front. Run at build time; writes lifeguard-SIZE.png into the folder it is given.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>

#include "content/play/PlayerArt.hpp"

namespace {

using engine::Color32;

// The largest size must stay last: main draws that entry and shrinks it for the others. The usage
// text in main repeats these numbers by hand.
constexpr int kSizes[] = {48, 64, 128, 256, 512};
constexpr Color32 kSea{38, 150, 214, 255};
constexpr Color32 kSeaLight{96, 196, 236, 255};
constexpr Color32 kSand{244, 214, 150, 255};
constexpr Color32 kFoam{252, 250, 246, 255};
constexpr float kCornerShare = 0.18f;  // of the side
constexpr float kSandLine = 0.70f;     // of the height, from the top
constexpr float kFigureShare = 0.80f;  // of the height the figure fills

// A square image stored row by row, with colours not multiplied by their alpha. It starts fully
// transparent, and At checks no bounds, so callers clip first.
struct Picture {
    int side;
    std::vector<Color32> px;
    explicit Picture(int s) : side(s), px(static_cast<std::size_t>(s * s), Color32{0, 0, 0, 0}) {}
    Color32& At(int x, int y) { return px[static_cast<std::size_t>(y * side + x)]; }
};

// Source-over blending: each colour is weighted by its share of the coverage, then divided by the
// resulting alpha. Front 200 at alpha 128 over an opaque 100 gives 150. Two transparent pixels
// return early, which avoids dividing by zero.
Color32 Over(Color32 back, Color32 front) {
    const float a = front.a / 255.f, b = back.a / 255.f;
    const float out = a + b * (1 - a);
    if (out <= 0) return {0, 0, 0, 0};
    auto mix = [&](int f, int k) { return static_cast<std::uint8_t>(std::lround((f * a + k * b * (1 - a)) / out)); };
    return {mix(front.r, back.r), mix(front.g, back.g), mix(front.b, back.b),
            static_cast<std::uint8_t>(std::lround(out * 255))};
}

// Clamps the point to the square inset by the corner radius and measures the distance to it, so
// only corners are rounded. At side 512 the radius is 92.16: (0.5, 0.5) lies about 129.6 away and
// is outside.
bool InsideTile(float x, float y, float side) {
    const float r = side * kCornerShare;
    const float cx = std::clamp(x, r, side - r), cy = std::clamp(y, r, side - r);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
}

// A sprite drawn at a whole-number scale (pixel art stays crisp), its feet on the sand.
void Blit(Picture& pic, const engine::Sprite& s, int scale, int left, int top) {
    for (int y = 0; y < s.height * scale; ++y)
        for (int x = 0; x < s.width * scale; ++x) {
            const int px = left + x, py = top + y;
            if (px < 0 || py < 0 || px >= pic.side || py >= pic.side) continue;
            // Integer division repeats each sprite pixel over a scale by scale block: at scale 3,
            // x 0 to 2 all read column 0.
            const Color32 c = s.pixels[static_cast<std::size_t>((y / scale) * s.width + x / scale)];
            if (c.a) pic.At(px, py) = Over(pic.At(px, py), c);
        }
}

Picture Draw(int side) {
    Picture pic(side);
    const float f = static_cast<float>(side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const float fx = x + 0.5f, fy = y + 0.5f;
            if (!InsideTile(fx, fy, f)) continue;
            const float t = fy / f;
            // At side 512 the sea has 8 light rows at the top of every 64.
            Color32 c = t < kSandLine ? (std::fmod(fy, f / 8) < f / 64 ? kSeaLight : kSea) : kSand;
            // Replaces both sea and sand near their border, so it must come after the choice
            // above.
            if (std::abs(t - kSandLine) < 0.02f) c = kFoam;
            pic.At(x, y) = c;
        }
    // The buoy goes down first so that the figure covers it.
    const auto& buoy = *content::play::arte::Salvavidas();
    const int buoyScale = std::max(1, static_cast<int>(f * 0.5f / buoy.height));
    Blit(pic, buoy, buoyScale, static_cast<int>(f * 0.56f), static_cast<int>(f * 0.16f));
    const auto& man = *content::play::arte::Jugador().quieto[0];
    // The largest whole scale that fits: pixel art stays crisp.
    const float want = f * kFigureShare / man.height;
    // Truncation keeps the figure within its share, and the minimum of 1 keeps a tall sprite from
    // vanishing at scale 0.
    const int scale = std::max(1, static_cast<int>(want));
    const int w = man.width * scale, h = man.height * scale;
    Blit(pic, man, scale, static_cast<int>(f * 0.42f) - w / 2, static_cast<int>(f * 0.93f) - h);
    return pic;
}

// Each smaller size is an average of the large picture's pixels (weighted by their
// alpha), so the figure stays whole at 48 pixels.
Picture Shrink(const Picture& big, int side) {
    Picture pic(side);
    const double k = static_cast<double>(big.side) / side;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            double r = 0, g = 0, b = 0, a = 0, n = 0;
            // Truncating the same products at both ends makes neighbouring blocks meet without gap
            // or overlap. From 512 to 48, k is about 10.67: column 0 averages source columns 0 to
            // 9, column 1 takes 10 to 20.
            for (int sy = static_cast<int>(y * k); sy < static_cast<int>((y + 1) * k); ++sy)
                for (int sx = static_cast<int>(x * k); sx < static_cast<int>((x + 1) * k); ++sx) {
                    const Color32 c = big.px[static_cast<std::size_t>(sy * big.side + sx)];
                    r += c.r * c.a; g += c.g * c.a; b += c.b * c.a; a += c.a; n += 1;
                }
            if (a <= 0) continue;
            // Colour is divided by the alpha sum, but alpha by the pixel count. One opaque pixel
            // of red 200 among three clear ones gives red 200 at alpha 64, so edges don't darken.
            pic.At(x, y) = {static_cast<std::uint8_t>(std::lround(r / a)), static_cast<std::uint8_t>(std::lround(g / a)),
                            static_cast<std::uint8_t>(std::lround(b / a)), static_cast<std::uint8_t>(std::lround(a / n))};
        }
    return pic;
}

bool Save(const Picture& pic, const std::filesystem::path& file) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, pic.side, pic.side, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return false;
    // Copied row by row because the surface's pitch may be wider than the pixels in a row.
    for (int y = 0; y < pic.side; ++y)
        std::copy_n(&pic.px[static_cast<std::size_t>(y * pic.side)], pic.side,
                    reinterpret_cast<Color32*>(static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch));
    const bool ok = IMG_SavePNG(surface, file.c_str()) == 0;
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 || std::string(argv[1]) == "--help") {
        std::fprintf(argc == 2 ? stdout : stderr, "Usage: lifeguard-icons FOLDER\nWrites lifeguard-SIZE.png at %s.\n",
                     "48, 64, 128, 256 and 512 pixels");
        return argc == 2 ? 0 : 2;
    }
    static_assert(sizeof(Color32) == 4, "pixels are copied as RGBA bytes");
    const std::filesystem::path folder = argv[1];
    std::error_code ec;
    // The error code overload doesn't throw; an unusable folder shows up when Save fails.
    std::filesystem::create_directories(folder, ec);
    const Picture large = Draw(kSizes[std::size(kSizes) - 1]);
    for (int side : kSizes) {
        const auto file = folder / ("lifeguard-" + std::to_string(side) + ".png");
        if (!Save(side == large.side ? large : Shrink(large, side), file)) {
            std::fprintf(stderr, "lifeguard-icons: cannot write %s: %s\n", file.c_str(), SDL_GetError());
            return 1;
        }
    }
    return 0;
}
