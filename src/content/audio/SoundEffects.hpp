#pragma once
#include "platform/audio/AudioClip.hpp"

// The short effects, one recipe each (tunable values in the recipe).
namespace content::effects {

engine::AudioClipRef Click();
engine::AudioClipRef Throw();
engine::AudioClipRef Splat();
engine::AudioClipRef Pickup();
engine::AudioClipRef Warning();
engine::AudioClipRef PauseBlip();
engine::AudioClipRef ResumeBlip();
engine::AudioClipRef Hurt();
engine::AudioClipRef Jump();
engine::AudioClipRef Splash();

}  // namespace content::effects
