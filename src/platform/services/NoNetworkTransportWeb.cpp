// The browser build's network transport until the page's own (over fetch) is in:
// every request says plainly that this build reaches no service yet.
#include "platform/services/LeaderboardTransport.hpp"

namespace engine {

namespace {

class NoNetworkTransport : public LeaderboardTransport {
public:
    explicit NoNetworkTransport(std::string url) : url_(std::move(url)) {}
    bool blocking() const override { return false; }  // no threads here; the answer is heard next frame
    void Send(const Request&, Done done) override {
        Result r;
        r.report = "cannot reach the leaderboard at " + url_ + " (this build has no network transport)";
        done(std::move(r));
    }

private:
    std::string url_;
};

}  // namespace

std::unique_ptr<LeaderboardTransport> MakeNetworkTransport(const std::string& url, std::chrono::milliseconds) {
    return std::make_unique<NoNetworkTransport>(url);
}

}  // namespace engine
