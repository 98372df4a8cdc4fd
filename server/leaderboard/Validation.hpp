#pragma once
#include <optional>
#include <string>
#include <string_view>

// What the service accepts from outside, checked in one place.
namespace leaderboard {

constexpr std::size_t kMinCustomId = 16, kMaxCustomId = 100;
constexpr std::size_t kMaxDisplayName = 25;  // characters, after trimming

// A custom identifier: 16 to 100 of A-Z a-z 0-9 - _ (the game sends 32 hex digits).
bool IsCustomId(std::string_view id);
// A player id as the service makes them: 16 lower-case hex digits.
bool IsPlayerId(std::string_view id);
// The display name to store (trimmed of spaces and tabs at both ends), or the
// reason it is refused: not 1 to 25 characters, a control character, an
// invisible one (zero-width) or one that changes the text's direction (bidi
// overrides, embeddings, isolates, marks), broken UTF-8.
std::optional<std::string> CleanDisplayName(std::string_view raw, std::string& reason);

}  // namespace leaderboard
