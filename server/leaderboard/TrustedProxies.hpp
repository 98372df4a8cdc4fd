#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace leaderboard {

// The proxies (load balancers) whose word on the client's address is taken.
// A request's client is its peer, unless the peer is one of these: then it is
// the address the proxies forwarded in X-Forwarded-For, read from the right
// (the entry the nearest proxy added) past every proxy that is itself trusted.
// Anyone can write the header, so from any other peer it is ignored; an entry
// that is not an address stops the walk at the last proxy that was trusted.
class TrustedProxies {
public:
    // An address ("10.0.0.5", "::1") or a network ("10.0.0.0/8", "fd00::/8");
    // false, with the reason, when it is neither.
    bool Add(std::string_view entry, std::string& error);
    bool empty() const { return networks_.empty(); }
    bool Trusts(std::string_view address) const;
    // `forwardedFor`: every X-Forwarded-For header of the request, joined by commas.
    std::string Client(std::string_view peer, std::string_view forwardedFor) const;

private:
    struct Network {
        std::array<std::uint8_t, 16> bytes{};  // IPv4 as IPv4-mapped IPv6
        int bits = 128;
    };
    std::vector<Network> networks_;
};

}  // namespace leaderboard
