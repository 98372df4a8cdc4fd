#pragma once
#include <optional>
#include <string_view>

#include "platform/input/Input.hpp"

namespace engine {

// Stable names of keys ("A", "Left", "Keypad1", "F11"...), for recordings and logs.
std::string_view KeyName(Key key);
std::optional<Key> KeyFromName(std::string_view name);

}  // namespace engine
