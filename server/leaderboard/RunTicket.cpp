/*
 * Writes a run ticket as dotted text with a signature, and reads it back, refusing text whose
 * signature, form or numbers do not hold. Expiry against the clock is left to the caller.
 */
#include "leaderboard/RunTicket.hpp"

#include <charconv>
#include <vector>

#include <fmt/format.h>

#include "leaderboard/Validation.hpp"

namespace leaderboard {

namespace {
constexpr std::string_view kVersion = "t1";
constexpr std::size_t kMaxTicketBytes = 256;

template <class T>
bool Whole(std::string_view text, T& out) {
    // from_chars stops quietly at the first foreign character, so the end is compared too: "12x"
    // is refused, not read as 12.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}
}  // namespace

std::string RunTicket::Sign(const TokenSigner& signer) const {
    const std::string body = fmt::format("{}.{}.{}.{}.{}", kVersion, playerId, seed, issuedAt, expiresAt);
    return body + "." + signer.Sign(body);
}

std::optional<RunTicket> RunTicket::Read(std::string_view text, const TokenSigner& signer) {
    auto opened = signer.Open(text, kMaxTicketBytes);
    if (!opened) return std::nullopt;
    const std::vector<std::string_view>& parts = *opened;
    RunTicket t;
    // Five parts, the signature not among them. Sign checks none of this, so a ticket issued with
    // a seed at the limit would be refused here.
    if (parts.size() != 5 || parts[0] != kVersion || !IsPlayerId(parts[1]) || !Whole(parts[2], t.seed) ||
        t.seed >= kSeedLimit || !Whole(parts[3], t.issuedAt) || !Whole(parts[4], t.expiresAt) ||
        t.expiresAt <= t.issuedAt)
        return std::nullopt;
    t.playerId = std::string(parts[1]);
    return t;
}

}  // namespace leaderboard
