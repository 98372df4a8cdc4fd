#pragma once
#include <string>
#include <utility>
#include <vector>

#include "platform/animation/Animator.hpp"

namespace content {

// An animation clip of code-drawn frames, as the characters' controllers use them.
inline engine::AnimationClip Clip(std::string name, std::vector<engine::SpriteRef> frames, float frameDuration,
                                  bool loop = true) {
    engine::AnimationClip c;
    c.name = std::move(name);
    c.frames = std::move(frames);
    c.frameDuration = frameDuration;
    c.loop = loop;
    return c;
}

}  // namespace content
