/*
 * Keeps a list of web origins and answers whether a request's origin is on it. Parse checks one
 * text and returns it lower-cased, Add stores that form, and Allows lower-cases the incoming
 * origin in the same way, so a plain string comparison settles the matter. Nothing here locks the
 * list, so Add must not run while another thread calls Allows.
 */
#include "leaderboard/AllowedOrigins.hpp"

#include <algorithm>
#include <cctype>

#include <fmt/format.h>

namespace leaderboard {

namespace {

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

bool HostName(const std::string& h) {
    if (h.empty() || h.size() > 253 || h.front() == '.' || h.front() == '-' || h.back() == '.') return false;
    return std::all_of(h.begin(), h.end(), [](unsigned char c) { return std::isalnum(c) || c == '.' || c == '-'; });
}

bool Ipv6(const std::string& h) {
    if (h.size() < 4 || h.front() != '[' || h.back() != ']') return false;
    return std::all_of(h.begin() + 1, h.end() - 1, [](unsigned char c) { return std::isxdigit(c) || c == ':' || c == '.'; });
}

// Five digits at most keep std::stoi clear of overflow: the largest text that reaches it is 99999,
// which the range check then turns down.
bool Port(const std::string& p) {
    if (p.empty() || p.size() > 5 || !std::all_of(p.begin(), p.end(), [](unsigned char c) { return std::isdigit(c); }))
        return false;
    const int n = std::stoi(p);
    return n >= 1 && n <= 65535;
}

}  // namespace

std::optional<std::string> AllowedOrigins::Parse(const std::string& text, std::string& error) {
    const auto fail = [&](const char* why) -> std::optional<std::string> {
        error = fmt::format("'{}' is not an origin ({}); give scheme://host[:port], as https://game.example", text, why);
        return std::nullopt;
    };
    if (text == "*") return fail("any origin at all is never allowed; name each one");
    const std::string s = Lower(text);
    const auto sep = s.find("://");
    if (sep == std::string::npos) return fail("no scheme");
    const std::string scheme = s.substr(0, sep);
    if (scheme != "http" && scheme != "https") return fail("the scheme is neither http nor https");
    const std::string rest = s.substr(sep + 3);
    if (rest.find_first_of("/?#@\\ ") != std::string::npos) return fail("an origin has no path, query, user or slash");
    std::string host = rest, port;
    const auto close = rest.rfind(']');
    const auto colon = rest.rfind(':');
    // A colon inside brackets belongs to the address. In "[::1]:8080" the last colon (5) lies past
    // the bracket (4), so the port is 8080; in "[::1]" it lies before it, so there is no port.
    if (colon != std::string::npos && (close == std::string::npos || colon > close)) {
        host = rest.substr(0, colon);
        port = rest.substr(colon + 1);
        if (!Port(port)) return fail("the port is not a number from 1 to 65535");
    }
    if (!HostName(host) && !Ipv6(host)) return fail("the host is not a name or an address");
    return s;
}

bool AllowedOrigins::Add(const std::string& text, std::string& error) {
    auto origin = Parse(text, error);
    if (!origin) return false;
    // A duplicate still counts as success; it is just not stored twice.
    if (std::find(origins_.begin(), origins_.end(), *origin) == origins_.end()) origins_.push_back(*origin);
    return true;
}

bool AllowedOrigins::Allows(const std::string& origin, const std::string& host) const {
    if (origin.empty()) return false;
    const std::string o = Lower(origin);
    // Host carries no scheme, so both are tried; an empty host skips this and leaves the list to
    // decide.
    if (!host.empty()) {
        const std::string h = Lower(host);
        if (o == "http://" + h || o == "https://" + h) return true;
    }
    return std::find(origins_.begin(), origins_.end(), o) != origins_.end();
}

}  // namespace leaderboard
