#include <string>

#include <gtest/gtest.h>
#include <httplib.h>

#include "leaderboard/TrustedProxies.hpp"
#include "server/LiveServer.hpp"

using testing_support::LiveServer;

namespace {

leaderboard::TrustedProxies Trusting(std::initializer_list<const char*> specs) {
    leaderboard::TrustedProxies p;
    std::string error;
    for (const char* s : specs) EXPECT_TRUE(p.Add(s, error)) << s << ": " << error;
    return p;
}

// Health is not limited by the service itself, only by the flood limit, so it
// shows whose bucket a request was counted in.
int Health(const LiveServer& s, const std::string& forwardedFor) {
    httplib::Client c("127.0.0.1", s.http->port());
    httplib::Headers h;
    if (!forwardedFor.empty()) h.emplace("X-Forwarded-For", forwardedFor);
    auto r = c.Get("/v1/health", h);
    return r ? r->status : 0;
}

}  // namespace

TEST(TrustedProxies, NamesTheClientOnlyFromAProxyItTrusts) {
    const auto proxies = Trusting({"10.0.0.5", "192.168.0.0/16", "fd00::/8"});
    struct Case {
        const char* peer;
        const char* forwarded;
        const char* client;
    } cases[] = {
        {"203.0.113.9", "198.51.100.1", "203.0.113.9"},            // anyone may write the header: ignored
        {"10.0.0.5", "198.51.100.1", "198.51.100.1"},              // the proxy's word
        {"10.0.0.6", "198.51.100.1", "10.0.0.6"},                  // not the proxy
        {"10.0.0.5", "6.6.6.6, 198.51.100.1", "198.51.100.1"},     // what the client wrote itself is left of it
        {"10.0.0.5", "198.51.100.1, 192.168.3.4", "198.51.100.1"},  // past a second trusted proxy
        {"10.0.0.5", "198.51.100.1,192.168.3.4,", "198.51.100.1"},
        {"10.0.0.5", "", "10.0.0.5"},                              // no header: the proxy itself
        {"10.0.0.5", "not-an-address", "10.0.0.5"},
        {"10.0.0.5", "198.51.100.1, junk, 192.168.3.4", "192.168.3.4"},
        {"fd12::1", "2001:db8::7", "2001:db8::7"},
        {"fd12::1", "[2001:db8::8]", "2001:db8::8"},
        {"fe80::1", "2001:db8::7", "fe80::1"},
        {"::ffff:10.0.0.5", "198.51.100.2", "198.51.100.2"},       // IPv4 seen through an IPv6 socket
    };
    for (const Case& c : cases) EXPECT_EQ(proxies.Client(c.peer, c.forwarded), c.client) << c.peer << " / " << c.forwarded;
    EXPECT_EQ(leaderboard::TrustedProxies().Client("10.0.0.5", "198.51.100.1"), "10.0.0.5");
}

TEST(TrustedProxies, NetworksMatchTheirPrefixOnly) {
    const auto proxies = Trusting({"10.1.2.0/23", "0.0.0.0/0"});
    EXPECT_TRUE(Trusting({"10.1.2.0/23"}).Trusts("10.1.3.255"));
    EXPECT_FALSE(Trusting({"10.1.2.0/23"}).Trusts("10.1.4.0"));
    EXPECT_TRUE(Trusting({"10.1.2.3/32"}).Trusts("10.1.2.3"));
    EXPECT_FALSE(Trusting({"10.1.2.3/32"}).Trusts("10.1.2.4"));
    EXPECT_TRUE(proxies.Trusts("8.8.8.8"));
    EXPECT_FALSE(proxies.Trusts("::1"));  // an IPv4 network holds no IPv6 address
    EXPECT_TRUE(Trusting({"::/0"}).Trusts("::1"));
    EXPECT_FALSE(Trusting({"2001:db8::/33"}).Trusts("2001:db8:8000::1"));
    EXPECT_TRUE(Trusting({"2001:db8::/33"}).Trusts("2001:db8:7fff::1"));
    leaderboard::TrustedProxies p;
    std::string error;
    for (const char* bad : {"", "10.0.0", "10.0.0.1/33", "::1/129", "10.0.0.1/", "10.0.0.1/x", "host.example"}) {
        EXPECT_FALSE(p.Add(bad, error)) << bad;
        EXPECT_FALSE(error.empty());
    }
    EXPECT_TRUE(p.empty());
}

TEST(TrustedProxies, TheFloodLimitCountsTheForwardedClientOnlyBehindATrustedProxy) {
    for (const bool trusted : {false, true}) {
        SCOPED_TRACE(trusted ? "trusted" : "untrusted");
        LiveServer s(/*ratePerSecond=*/0.001, /*burst=*/2);
        if (trusted) {
            // Restart with loopback (the test's own address) as the proxy.
            std::string error;
            ASSERT_TRUE(s.options.trustedProxies.Add("127.0.0.1", error));
            s.Restart();
        }
        EXPECT_EQ(Health(s, "198.51.100.1"), 200);
        EXPECT_EQ(Health(s, "198.51.100.1"), 200);
        EXPECT_EQ(Health(s, "198.51.100.1"), 429);                  // one client: one allowance either way
        EXPECT_EQ(Health(s, "198.51.100.2"), trusted ? 200 : 429);  // another client only if the proxy is believed
        EXPECT_EQ(Health(s, "6.6.6.6, 198.51.100.1"), 429);         // a made-up first entry changes nothing
    }
}
