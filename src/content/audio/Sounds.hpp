#pragma once
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.hpp"

namespace content {

// The game's own sounds, synthesised by code the first time they are asked for
// and kept. Effects: "click", "throw", "splat", "pickup", "warning", "pause",
// "resume", "hurt", "jump", "splash". Music: "music_title" and "music_run" (loops),
// "game_over" (plays once).
engine::AudioClipRef Sound(std::string_view name);  // null for any other name
const std::vector<std::string_view>& SoundNames();

}  // namespace content
