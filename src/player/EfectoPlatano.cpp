/*
 * Schedules its own object's removal, kVida seconds after the start.
 */
#include "player/EfectoPlatano.hpp"

#include "platform/GameObject.hpp"

void EfectoPlatano::OnStart() { Destroy(gameObject(), kVida); }
