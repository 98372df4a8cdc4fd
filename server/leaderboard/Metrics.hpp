#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace leaderboard {

// What the service has done, for GET /metrics in Prometheus's text format
// (version 0.0.4). Written here because Debian has no Prometheus client for
// C++, and the format is a few lines of text.
//
//   lifeguard_requests_total{route, method, status}        counter
//   lifeguard_request_seconds{route} (histogram)           time from read to answer
//   lifeguard_refusals_total{code}                         answers with an error code, by code
//   lifeguard_check_seconds{verdict} (histogram)           a score's replay, by its verdict
//   and any gauge added with Gauge (the proof queue's depth where there is one).
//
// Labels come from fixed sets, never from what a client sends: a path the
// service does not know is the route "other", a method it does not take
// "other", so no request can make a new series. Safe from many threads.
class Metrics {
public:
    // The routes that get series of their own; every other path is "other".
    static std::string_view Route(std::string_view path);

    void Request(std::string_view path, std::string_view method, int status, double seconds);
    void Refusal(std::string_view code);
    void Check(std::string_view verdict, double seconds);
    // A value read each time the metrics are asked for.
    void Gauge(std::string name, std::string help, std::function<double()> read);

    std::string Text() const;

private:
    struct Histogram {
        static constexpr std::array<double, 14> kRequestBounds = {0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025, 0.05,
                                                                  0.1,    0.25,  0.5,    1,     2.5,  5,    10};
        std::array<std::uint64_t, 15> counts{};  // the last one: above every bound
        double sum = 0;
        std::uint64_t count = 0;
    };
    static void Observe(Histogram& h, const double* bounds, std::size_t n, double v);
    static void Write(std::string& out, const std::string& name, const std::string& labels, const Histogram& h,
                      const double* bounds, std::size_t n);

    struct GaugeEntry {
        std::string name, help;
        std::function<double()> read;
    };

    mutable std::mutex mutex_;
    std::map<std::tuple<std::string, std::string, int>, std::uint64_t> requests_;
    std::map<std::string, Histogram> latency_;
    std::map<std::string, std::uint64_t> refusals_;
    std::map<std::string, Histogram> checks_;
    std::vector<GaugeEntry> gauges_;
};

}  // namespace leaderboard
