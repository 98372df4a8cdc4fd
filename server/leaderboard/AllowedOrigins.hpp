#pragma once
#include <optional>
#include <string>
#include <vector>

namespace leaderboard {

// Which web pages' scripts may call the service from another origin (CORS).
// The rule:
//  - an origin is exactly scheme://host[:port], scheme http or https, a host
//    of letters, digits, dots and dashes (or an IPv6 address in brackets), no
//    path, query, user or trailing slash; "*" is never one;
//  - none is allowed by default; the service's own origin always is (the
//    request's Origin naming the Host it was sent to: a browser sets both);
//  - comparison is exact after lower-casing scheme and host (browsers send
//    them so), so "https://a.example" allows neither http:// nor a port.
class AllowedOrigins {
public:
    // The origin as it will be compared, or nothing with a reason when `text` is not one.
    static std::optional<std::string> Parse(const std::string& text, std::string& error);

    // False with the reason for the first value that is not an origin.
    bool Add(const std::string& text, std::string& error);
    bool Allows(const std::string& origin, const std::string& host) const;
    bool empty() const { return origins_.empty(); }

private:
    std::vector<std::string> origins_;
};

}  // namespace leaderboard
