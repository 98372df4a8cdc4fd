#pragma once
#include "platform/audio/AudioClip.hpp"

// The monster's and its offspring's sounds, synthesised once and kept.
namespace content::boss_sounds {

engine::AudioClipRef LanzaBrazo();   // a heavy swing and a slap on the sand
engine::AudioClipRef LanzaHijo();    // a deep gulp that spits something out
engine::AudioClipRef DamageCatulu(); // a low, wet growl
engine::AudioClipRef DamageCria();   // a squeak
engine::AudioClipRef LanzaCria();    // a whip
engine::AudioClipRef SeProtege();    // an electric buzz

}  // namespace content::boss_sounds
