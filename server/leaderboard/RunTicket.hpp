#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "leaderboard/TokenSigner.hpp"

namespace leaderboard {

// A run ticket: the service's word that a session of `playerId` started at
// `issuedAt` and plays with `seed`, good until `expiresAt`. Its text is
// "t1.<playerId>.<seed>.<issuedAt>.<expiresAt>.<signature>", signed with the
// service's secret like a session token (which begins "v1", so neither passes
// for the other); any server with the same secret reads it, and none keeps it.
struct RunTicket {
    std::string playerId;
    std::uint64_t seed = 0;
    std::int64_t issuedAt = 0;
    std::int64_t expiresAt = 0;

    // Seeds stay below 2^53, so that every JSON reader (a browser's too) keeps them exact.
    static constexpr std::uint64_t kSeedLimit = std::uint64_t{1} << 53;

    std::string Sign(const TokenSigner& signer) const;
    // The ticket the text is, when the signature is this service's and the form
    // is good; whether it is still valid is the caller's to judge.
    static std::optional<RunTicket> Read(std::string_view text, const TokenSigner& signer);
};

}  // namespace leaderboard
