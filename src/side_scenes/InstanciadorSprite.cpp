/*
 * Spawns one copy of the template on start, with this object's own position and rotation.
 */
#include "side_scenes/InstanciadorSprite.hpp"

#include "platform/GameObject.hpp"

void InstanciadorSprite::OnStart() { Instantiate(sprite, transform().position(), transform().rotation()); }
