/*
 * Issues and checks signed text tokens of dot-separated parts, with an HMAC over the body as the
 * last part. Issue builds the body and signs it; Verify goes through Open, which checks the
 * signature before splitting, and then checks the parts and the expiry.
 */
#include "leaderboard/TokenSigner.hpp"

#include <charconv>
#include <stdexcept>
#include <vector>

#include "leaderboard/Crypto.hpp"
#include "leaderboard/Validation.hpp"

namespace leaderboard {

namespace {
constexpr std::string_view kVersion = "v1";
constexpr std::size_t kMaxTokenBytes = 256;
}  // namespace

TokenSigner::TokenSigner(std::string secret) : secret_(std::move(secret)) {
    if (secret_.size() < kMinSecretBytes)
        throw std::invalid_argument("the token secret must have at least 32 bytes");
}

std::string TokenSigner::Issue(std::string_view playerId, std::int64_t expiresAt) const {
    // For player P and expiry 1000 the body is v1.P.1000, and the signature follows after one more
    // dot.
    std::string body = std::string(kVersion) + "." + std::string(playerId) + "." + std::to_string(expiresAt);
    return body + "." + crypto::HmacSha256Url(secret_, body);
}

std::string TokenSigner::Sign(std::string_view body) const { return crypto::HmacSha256Url(secret_, body); }

std::optional<std::vector<std::string_view>> TokenSigner::Open(std::string_view text, std::size_t maxBytes) const {
    if (text.size() > maxBytes) return std::nullopt;
    const std::size_t cut = text.rfind('.');
    if (cut == std::string_view::npos) return std::nullopt;
    const std::string_view body = text.substr(0, cut);
    if (!crypto::SameText(Sign(body), text.substr(cut + 1))) return std::nullopt;
    std::vector<std::string_view> parts;
    for (std::size_t from = 0;;) {
        const std::size_t dot = body.find('.', from);
        parts.push_back(body.substr(from, dot == std::string_view::npos ? std::string_view::npos : dot - from));
        if (dot == std::string_view::npos) break;
        from = dot + 1;
    }
    return parts;
}

std::optional<std::string> TokenSigner::Verify(std::string_view token, std::int64_t now) const {
    auto opened = Open(token, kMaxTokenBytes);
    if (!opened) return std::nullopt;
    // Signed by us: the parts are ours, but check them all the same.
    const std::vector<std::string_view>& parts = *opened;
    if (parts.size() != 3 || parts[0] != kVersion || !IsPlayerId(parts[1])) return std::nullopt;
    std::int64_t expires = 0;
    auto [end, ec] = std::from_chars(parts[2].data(), parts[2].data() + parts[2].size(), expires);
    // Rejects overflow, trailing characters and an expiry equal to now: a token expiring at 1000
    // passes at 999 and fails at 1000.
    if (ec != std::errc() || end != parts[2].data() + parts[2].size() || expires <= now) return std::nullopt;
    return std::string(parts[1]);
}

}  // namespace leaderboard
