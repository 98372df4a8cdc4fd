/*
 * Gives names to the fixed colours that the drawing code mixes and puts into legends, as red,
 * green, blue and alpha from 0 to 255. Being inline constexpr, they can be included in many source
 * files without duplicate definitions.
 */
#pragma once
#include "platform/Color.hpp"

// The game's colours, shared by every sprite drawn by code.
namespace content::palette {

using engine::Color32;

// PixelMap writes this for characters without a legend entry; its zero alpha is what makes them
// see-through.
inline constexpr Color32 kClear{0, 0, 0, 0};
inline constexpr Color32 kInk{28, 24, 38, 255};          // outlines
inline constexpr Color32 kWhite{255, 255, 255, 255};

inline constexpr Color32 kSkyHigh{96, 176, 232, 255};
inline constexpr Color32 kSkyLow{178, 226, 248, 255};
inline constexpr Color32 kSun{255, 236, 140, 255};

inline constexpr Color32 kSeaDeep{14, 78, 148, 255};
inline constexpr Color32 kSeaShallow{36, 150, 196, 255};
inline constexpr Color32 kSeaCrest{140, 212, 236, 255};
inline constexpr Color32 kFoam{236, 248, 255, 255};

inline constexpr Color32 kSand{244, 212, 140, 255};
inline constexpr Color32 kSandLight{252, 230, 176, 255};
inline constexpr Color32 kSandDark{214, 176, 104, 255};
inline constexpr Color32 kWetSand{204, 170, 108, 255};

inline constexpr Color32 kBanana{255, 218, 40, 255};
inline constexpr Color32 kBananaLight{255, 244, 150, 255};
inline constexpr Color32 kBananaShade{214, 160, 20, 255};
inline constexpr Color32 kBananaTip{110, 72, 30, 255};

// Greys for frames that an Image's colour tints.
inline constexpr Color32 kFrameLight{255, 255, 255, 255};
// Red, green and blue are equal in these greys, so they add no hue of their own to the tint.
inline constexpr Color32 kFrameBody{232, 232, 232, 255};
inline constexpr Color32 kFrameShade{176, 176, 176, 255};
inline constexpr Color32 kFrameEdge{90, 90, 90, 255};

}  // namespace content::palette
