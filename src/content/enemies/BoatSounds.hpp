#pragma once
#include <vector>

#include "platform/audio/AudioClip.hpp"

// The boat's and the monkeys' sounds, synthesised once and kept.
namespace content::enemies::boat_sounds {

engine::AudioClipRef Lanzamiento();          // a monkey's "ook!" and the fruit's whoosh
engine::AudioClipRef Rebote();               // a fruit bonking off the shield
engine::AudioClipRef ExplosionLancha();      // the boat blowing up
std::vector<engine::AudioClipRef> Chillidos();  // a shot monkey's screech, two of them

}  // namespace content::enemies::boat_sounds
