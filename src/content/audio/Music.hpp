#pragma once
#include "platform/audio/AudioClip.hpp"

// The tunes: two loops that repeat without a seam, and the game-over jingle.
namespace content::music {

engine::AudioClipRef Title();
engine::AudioClipRef Run();
engine::AudioClipRef GameOver();

}  // namespace content::music
