#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace leaderboard {

// Session tokens: "v1.<playerId>.<expires>.<signature>", the signature being
// HMAC-SHA256 under the server's secret of everything before it. A server keeps
// no sessions: any server with the same secret accepts the token until it expires.
class TokenSigner {
public:
    static constexpr std::size_t kMinSecretBytes = 32;

    // The secret must have at least kMinSecretBytes bytes (throws otherwise).
    explicit TokenSigner(std::string secret);

    std::string Issue(std::string_view playerId, std::int64_t expiresAt) const;
    // The player the token speaks for; none when it is malformed, forged or expired at `now`.
    std::optional<std::string> Verify(std::string_view token, std::int64_t now) const;
    // HMAC-SHA256 of `body` under the secret, base64url: for other signed texts
    // (run tickets), whose bodies begin with a version of their own.
    std::string Sign(std::string_view body) const;
    // The dot-separated parts of a text signed by Sign, the signature left out
    // (views into `text`); none when it is longer than `maxBytes`, unsigned or forged.
    std::optional<std::vector<std::string_view>> Open(std::string_view text, std::size_t maxBytes) const;

private:
    std::string secret_;
};

}  // namespace leaderboard
