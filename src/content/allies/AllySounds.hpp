#pragma once
#include "platform/audio/AudioClip.hpp"

// The allies' sounds, synthesised once each.
namespace content::allies::sonidos {

engine::AudioClipRef Ole();          // the bullfighter's cheer when he falls: "o-LÉ!"
engine::AudioClipRef Rotor();        // the helicopter coming and turning
engine::AudioClipRef Llamada();      // the crewman's call as he arrives
engine::AudioClipRef Campanilla();   // the ice-cream cart's little tune

}  // namespace content::allies::sonidos
