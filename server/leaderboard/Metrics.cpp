/*
 * Counts requests, refusals and replay times as they happen and writes them as Prometheus text
 * when asked. The recording calls take the one mutex and find their series in a map by its labels,
 * where a new key starts at zero; timings go through Observe into a histogram. Text formats those
 * maps under the same mutex, with Write laying out the histograms, and reads the gauges once it
 * has let the mutex go.
 */
#include "leaderboard/Metrics.hpp"

#include <algorithm>

#include <fmt/format.h>

namespace leaderboard {

namespace {

constexpr std::string_view kRoutes[] = {"/v1/login",       "/v1/display-name", "/v1/statistics", "/v1/leaderboard",
                                        "/v1/leaderboard/around-me", "/v1/health", "/metrics"};
constexpr std::string_view kMethods[] = {"GET", "POST", "HEAD", "OPTIONS"};
// A replay takes from a tenth of a second to the most it is allowed.
constexpr std::array<double, 14> kCheckBounds = {0.05, 0.1, 0.25, 0.5, 1, 2, 4, 8, 15, 30, 60, 120, 300, 600};

std::string Number(double v) { return fmt::format("{}", v); }

}  // namespace

// Compares the whole path, so "/v1/login/" with a trailing slash is "other". The view returned
// points at static text and may outlive `path`.
std::string_view Metrics::Route(std::string_view path) {
    for (std::string_view r : kRoutes)
        if (path == r) return r;
    return "other";
}

void Metrics::Observe(Histogram& h, const double* bounds, std::size_t n, double v) {
    // The first bound not below `v`, so a value equal to a bound counts within it, as `le` asks.
    // With kCheckBounds, 0.3 passes 0.05, 0.1 and 0.25 and lands at index 3 (0.5); 700 passes them
    // all and lands at 14, the extra last slot.
    const std::size_t i = static_cast<std::size_t>(std::lower_bound(bounds, bounds + n, v) - bounds);
    ++h.counts[i];
    h.sum += v;
    ++h.count;
}

void Metrics::Request(std::string_view path, std::string_view method, int status, double seconds) {
    const std::string route(Route(path));
    std::string_view m = "other";
    for (std::string_view known : kMethods)
        if (method == known) m = known;
    std::lock_guard lock(mutex_);
    ++requests_[{route, std::string(m), status}];
    Observe(latency_[route], Histogram::kRequestBounds.data(), Histogram::kRequestBounds.size(), seconds);
}

// A code seen for the first time makes a series that stays, and Text prints it unescaped: pass
// codes from a fixed set, without quotes, backslashes or line breaks.
void Metrics::Refusal(std::string_view code) {
    std::lock_guard lock(mutex_);
    ++refusals_[std::string(code)];
}

void Metrics::Check(std::string_view verdict, double seconds) {
    std::lock_guard lock(mutex_);
    Observe(checks_[std::string(verdict)], kCheckBounds.data(), kCheckBounds.size(), seconds);
}

// `read` runs later on whichever thread calls Text, perhaps on several at once, so it must bear
// that, and what it captures must live as long as it can be called.
void Metrics::Gauge(std::string name, std::string help, std::function<double()> read) {
    std::lock_guard lock(mutex_);
    gauges_.push_back({std::move(name), std::move(help), std::move(read)});
}

void Metrics::Write(std::string& out, const std::string& name, const std::string& labels, const Histogram& h,
                    const double* bounds, std::size_t n) {
    std::uint64_t cumulative = 0;
    for (std::size_t i = 0; i < n; ++i) {
        // The slots hold separate counts but the format wants running totals: slots 2, 0, 3 are
        // written as 2, 2, 5.
        cumulative += h.counts[i];
        out += fmt::format("{}_bucket{{{},le=\"{}\"}} {}\n", name, labels, Number(bounds[i]), cumulative);
    }
    out += fmt::format("{}_bucket{{{},le=\"+Inf\"}} {}\n", name, labels, h.count);
    out += fmt::format("{}_sum{{{}}} {}\n{}_count{{{}}} {}\n", name, labels, Number(h.sum), name, labels, h.count);
}

std::string Metrics::Text() const {
    std::vector<GaugeEntry> gauges;
    std::string out;
    {
        std::lock_guard lock(mutex_);
        out += "# HELP lifeguard_requests_total Requests answered, by route, method and status.\n"
               "# TYPE lifeguard_requests_total counter\n";
        for (const auto& [key, n] : requests_) {
            const auto& [route, method, status] = key;
            out += fmt::format("lifeguard_requests_total{{route=\"{}\",method=\"{}\",status=\"{}\"}} {}\n", route, method,
                               status, n);
        }
        out += "# HELP lifeguard_request_seconds Time from a request read to its answer, by route.\n"
               "# TYPE lifeguard_request_seconds histogram\n";
        for (const auto& [route, h] : latency_)
            Write(out, "lifeguard_request_seconds", fmt::format("route=\"{}\"", route), h,
                  Histogram::kRequestBounds.data(), Histogram::kRequestBounds.size());
        out += "# HELP lifeguard_refusals_total Requests refused, by the error code of the answer.\n"
               "# TYPE lifeguard_refusals_total counter\n";
        for (const auto& [code, n] : refusals_) out += fmt::format("lifeguard_refusals_total{{code=\"{}\"}} {}\n", code, n);
        out += "# HELP lifeguard_check_seconds Time a score's replay took, by its verdict.\n"
               "# TYPE lifeguard_check_seconds histogram\n";
        for (const auto& [verdict, h] : checks_)
            Write(out, "lifeguard_check_seconds", fmt::format("verdict=\"{}\"", verdict), h, kCheckBounds.data(),
                  kCheckBounds.size());
        // Copied so the readers can run without the lock; a slow one then holds up no request
        // being counted.
        gauges = gauges_;
    }
    // Read outside the lock: a gauge may ask the database.
    for (const GaugeEntry& g : gauges) {
        double v = 0;
        try {
            v = g.read();
        } catch (const std::exception&) {
            continue;  // not answered this time: no sample rather than a wrong one
        }
        out += fmt::format("# HELP {} {}\n# TYPE {} gauge\n{} {}\n", g.name, g.help, g.name, g.name, Number(v));
    }
    return out;
}

}  // namespace leaderboard
