#pragma once
#include <cstdint>

namespace engine {
class Engine;
}

namespace content::play {

// Navigation areas of the play scene. Swimmers and sharks keep to the sea;
// walkers that come ashore use both.
inline constexpr int kAreaPlaya = 0;
inline constexpr int kAreaMar = 1;
inline constexpr int kAreaPasillo = 2;  // the sand beyond either side of the view
inline constexpr std::uint32_t kMascaraPlaya = 1u << kAreaPlaya;
inline constexpr std::uint32_t kMascaraMar = 1u << kAreaMar;
inline constexpr std::uint32_t kMascaraPasillo = 1u << kAreaPasillo;

// The shore line, and the walkable rectangles of sand and water. The sea reaches
// every swimmer's wander point (x -5..4, y -4.5..0), the walk-off point (0, -6.2),
// the sharks' roaming box (x -8..7, y -4.5..-1.5) and the launch points off screen.
struct Rectangulo {
    float xMin, yMin, xMax, yMax;
};
inline constexpr float kOrilla = 0.f;
inline constexpr Rectangulo kPlaya{-10.f, kOrilla, 10.f, 4.6f};
inline constexpr Rectangulo kMar{-10.f, -7.f, 10.f, kOrilla};
// Lanes of sand off each side, as high as the beach: the bullfighter walks the
// sand, the shallows and these (kMascaraPlaya | kMascaraMar | kMascaraPasillo),
// and leaves along them to his exits at x -13.5 and 13.5. Nobody else walks them.
inline constexpr Rectangulo kPasilloIzquierdo{-14.5f, kOrilla, kPlaya.xMin, kPlaya.yMax};
inline constexpr Rectangulo kPasilloDerecho{kPlaya.xMax, kOrilla, 14.5f, kPlaya.yMax};

// Backdrop sprites of the sand and the sea, and the navigation mesh's polygons.
void AddBeachAndSea(engine::Engine& engine);

}  // namespace content::play
