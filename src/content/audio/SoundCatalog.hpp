#pragma once
#include <vector>

#include "platform/audio/AudioClip.hpp"

namespace content {

// Every sound the game can play, each under its clip's own name: the shared
// effects and music, and the sounds of the player, the swimmers, the allies,
// the creatures and the monster. For --render-sound; the game itself takes its
// sounds where its content needs them.
std::vector<engine::AudioClipRef> SoundCatalog();

}  // namespace content
