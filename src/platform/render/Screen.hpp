#pragma once

namespace engine {

// The fixed drawing resolution. A window of any size shows it scaled and
// letterboxed; UI layout and pointer positions are in these pixels.
inline constexpr int kLogicalWidth = 1280;
inline constexpr int kLogicalHeight = 720;

}  // namespace engine
