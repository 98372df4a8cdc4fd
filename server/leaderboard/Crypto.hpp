#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// The few cryptographic pieces the service needs, all from OpenSSL.
namespace leaderboard::crypto {

// SHA-256 of `data`, as 64 lower-case hex digits.
std::string Sha256Hex(std::string_view data);
// HMAC-SHA256 of `data` under `key`, base64url without padding.
std::string HmacSha256Url(std::string_view key, std::string_view data);
// `bytes` bytes from the operating system's generator, as lower-case hex; throws when it fails.
std::string RandomHex(std::size_t bytes);
// Compares in a time that does not depend on where the texts differ.
bool SameText(std::string_view a, std::string_view b);

}  // namespace leaderboard::crypto
