#pragma once
#include "platform/Behaviour.hpp"

// Marks the negative floating points of a lost swimmer; it does nothing itself.
class puntosNinoNegativos : public engine::Behaviour {};
