#pragma once
#include "platform/audio/AudioClip.hpp"

// The lifeguard's own sounds that the shared effects do not cover, one recipe each.
namespace content::play::sonidos {

engine::AudioClipRef Resurreccion();  // a bright rising arpeggio: back in the game
engine::AudioClipRef Campanilla();    // a soft bell: the revival's shield chime
engine::AudioClipRef Atraido();       // a wobbling fall: dragged by the offspring
engine::AudioClipRef DolorFuerte();   // a low thud with grit: a heavy blow
engine::AudioClipRef EscudoArriba();  // a shimmering sweep: the shield comes up

}  // namespace content::play::sonidos
