#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine::utf8 {

// False for surrogates and values past U+10FFFF, which have no UTF-8 form.
bool IsValid(std::uint32_t codepoint);
void Append(std::string& out, std::uint32_t codepoint);
// Removes the last whole character (all of its bytes); nothing when empty.
void PopBack(std::string& text);
std::size_t Count(std::string_view text);
// Malformed bytes come out as U+FFFD, one for each bad byte.
std::vector<std::uint32_t> Decode(std::string_view text);

}  // namespace engine::utf8
