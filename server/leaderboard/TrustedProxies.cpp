/*
 * Decides which address a request is taken to come from when it may have passed through load
 * balancers. Add turns a configured entry into 16 address bytes and a prefix length; Trusts parses
 * an address the same way and compares it with the stored networks; Client walks the forwarded
 * list, asking Trusts at each step. Both sides go through Parse, so IPv4 and IPv6 share one
 * comparison. The list has no lock, so networks are to be added before requests are served.
 */
#include "leaderboard/TrustedProxies.hpp"

#include <arpa/inet.h>

#include <charconv>
#include <optional>

namespace leaderboard {

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// IPv4 as IPv4-mapped IPv6 (::ffff:a.b.c.d), so one comparison serves both.
std::optional<std::array<std::uint8_t, 16>> Parse(std::string_view text, bool& v4) {
    if (text.size() >= 2 && text.front() == '[' && text.back() == ']') text = text.substr(1, text.size() - 2);
    // 45 characters is the longest text form of an IPv6 address, one with a dotted IPv4 tail.
    if (text.empty() || text.size() > 45) return std::nullopt;
    const std::string s(text);
    std::array<std::uint8_t, 16> out{};
    in_addr a4{};
    if (inet_pton(AF_INET, s.c_str(), &a4) == 1) {
        out[10] = out[11] = 0xff;
        const auto* b = reinterpret_cast<const std::uint8_t*>(&a4);
        for (int i = 0; i < 4; ++i) out[12 + i] = b[i];
        v4 = true;
        return out;
    }
    in6_addr a6{};
    if (inet_pton(AF_INET6, s.c_str(), &a6) == 1) {
        const auto* b = reinterpret_cast<const std::uint8_t*>(&a6);
        for (int i = 0; i < 16; ++i) out[i] = b[i];
        v4 = false;
        return out;
    }
    return std::nullopt;
}

}  // namespace

bool TrustedProxies::Add(std::string_view entry, std::string& error) {
    const std::string_view text = Trim(entry);
    const auto slash = text.find('/');
    bool v4 = false;
    const auto bytes = Parse(text.substr(0, slash), v4);
    if (!bytes) {
        error = "'" + std::string(entry) + "' is not an address or a network (as 10.0.0.5, 10.0.0.0/8 or fd00::/8)";
        return false;
    }
    Network n{*bytes, 128};
    if (slash != std::string_view::npos) {
        const std::string_view b = text.substr(slash + 1);
        int bits = -1;
        const auto [end, ec] = std::from_chars(b.data(), b.data() + b.size(), bits);
        const int most = v4 ? 32 : 128;
        // The number must use up all the text, or "8x" would pass as 8.
        if (b.empty() || ec != std::errc() || end != b.data() + b.size() || bits < 0 || bits > most) {
            error = "'" + std::string(entry) + "': the prefix length must be 0 to " + std::to_string(most);
            return false;
        }
        // The IPv4 bytes come after 96 fixed bits, so /8 is kept as 104.
        n.bits = v4 ? 96 + bits : bits;
    }
    networks_.push_back(n);
    return true;
}

bool TrustedProxies::Trusts(std::string_view address) const {
    if (networks_.empty()) return false;
    bool v4 = false;
    const auto a = Parse(Trim(address), v4);
    if (!a) return false;
    for (const Network& n : networks_) {
        int bits = n.bits, i = 0;
        for (; bits >= 8; bits -= 8, ++i)
            if ((*a)[i] != n.bytes[i]) break;
        if (bits >= 8) continue;
        // 0 to 7 bits are left after the whole bytes: an IPv4 /12 is kept as 108, 13 bytes and 4
        // bits, so the mask is 0xf0. A full 128 leaves none, with i at 16, past the arrays, so
        // bits == 0 is tested first.
        const std::uint8_t mask = static_cast<std::uint8_t>(0xff00 >> bits);
        if (bits == 0 || (((*a)[i] ^ n.bytes[i]) & mask) == 0) return true;
    }
    return false;
}

std::string TrustedProxies::Client(std::string_view peer, std::string_view forwardedFor) const {
    if (!Trusts(peer)) return std::string(peer);
    std::string_view client = peer;
    std::string_view rest = forwardedFor;
    // With "A, B, P", P trusted and B not, P is passed, B is the client and A is never read. If
    // every entry is trusted, the leftmost is the answer.
    while (!rest.empty()) {
        const auto comma = rest.rfind(',');
        const std::string_view entry = Trim(comma == std::string_view::npos ? rest : rest.substr(comma + 1));
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(0, comma);
        if (entry.empty()) continue;
        bool v4 = false;
        if (!Parse(entry, v4)) break;  // not an address: the last trusted hop is all we know
        client = entry;
        if (!Trusts(entry)) break;
    }
    if (client.size() >= 2 && client.front() == '[' && client.back() == ']') client = client.substr(1, client.size() - 2);
    return std::string(client);
}

}  // namespace leaderboard
