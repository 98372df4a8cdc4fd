#pragma once
#include <optional>
#include <string>

namespace leaderboard {

constexpr const char* kSecretVariable = "LIFEGUARD_LEADERBOARD_SECRET";

// The token secret: the file's content when a file is named (a final line break
// dropped), else the environment variable. Never from the command line, where
// every user of the machine could read it. None, with the reason, when it is
// missing or shorter than 32 bytes.
std::optional<std::string> LoadSecret(const std::string& file, std::string& error);

}  // namespace leaderboard
