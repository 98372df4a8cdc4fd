#pragma once
#include <vector>

#include "platform/audio/AudioClip.hpp"

// The swimmers' voices and the sounds of a lost swimmer, synthesised once.
namespace content::play::swimmer_sounds {

std::vector<engine::AudioClipRef> VocesNino();   // a child's cheers when saved
std::vector<engine::AudioClipRef> VocesWilly();  // a grown man's
engine::AudioClipRef Ahogado();                   // bubbles going down
std::vector<engine::AudioClipRef> Gritos();       // screams

}  // namespace content::play::swimmer_sounds
