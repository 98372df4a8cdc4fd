#pragma once
#include "platform/Behaviour.hpp"

// Has no behaviour of its own; the prototype's objects carry it.
class RecogeDatosSprite : public engine::Behaviour {};
