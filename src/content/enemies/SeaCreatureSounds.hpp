#pragma once
#include "platform/audio/AudioClip.hpp"

// The sea creatures' sounds, synthesised once. The turtle's hit and the egg's two
// are the ones the creatures play; the bite and the burst are ours, so that a
// swimmer taken and a creature killed are heard as well as seen.
namespace content::enemies::sonidos {

engine::AudioClipRef GolpeGalapago();   // a hollow knock on the shell
engine::AudioClipRef LanzaHuevo();      // the egg spat out: a short "ptoo"
engine::AudioClipRef HuevoEscudo();     // the egg cracking on the shield
engine::AudioClipRef Mordisco();        // the shark's jaws snapping shut
engine::AudioClipRef Estallido();       // the puff of a creature's burst

}  // namespace content::enemies::sonidos
