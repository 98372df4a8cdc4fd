// The desktop's leaderboard transport: cpp-httplib over one kept-alive connection,
// blocking, run by the client's worker thread.
#include <fmt/format.h>
#include <httplib.h>

#include "platform/services/LeaderboardTransport.hpp"

namespace engine {

namespace {

void SetTimeout(httplib::Client& c, void (httplib::Client::*set)(time_t, time_t), std::chrono::milliseconds t) {
    using namespace std::chrono;
    (c.*set)(duration_cast<seconds>(t).count(), duration_cast<microseconds>(t % seconds(1)).count());
}

class HttplibTransport : public LeaderboardTransport {
public:
    HttplibTransport(std::string url, std::chrono::milliseconds connectTimeout) : url_(std::move(url)) {
        client_ = std::make_unique<httplib::Client>(url_);
        if (!client_->is_valid()) {
            client_.reset();
            return;
        }
        SetTimeout(*client_, &httplib::Client::set_connection_timeout, connectTimeout);
        client_->set_keep_alive(true);
        client_->set_tcp_nodelay(true);  // a request is headers then a small body: send both at once
    }

    bool blocking() const override { return true; }

    void Send(const Request& request, Done done) override {
        Result result;
        if (!client_) {
            result.report = fmt::format("the leaderboard address '{}' is not one this game can use", url_);
            done(std::move(result));
            return;
        }
        SetTimeout(*client_, &httplib::Client::set_read_timeout, request.timeout);
        SetTimeout(*client_, &httplib::Client::set_write_timeout, request.timeout);
        httplib::Headers headers;
        if (!request.authorization.empty()) headers.emplace("Authorization", request.authorization);
        auto res = request.method == "GET" ? client_->Get(request.target, headers)
                                           : client_->Post(request.target, headers, request.body, "application/json");
        if (!res) {
            const auto err = res.error();
            if (err == httplib::Error::Read || err == httplib::Error::ConnectionTimeout)
                result.report = fmt::format("the leaderboard at {} did not answer in time ({})", url_, httplib::to_string(err));
            else
                result.report = fmt::format("cannot reach the leaderboard at {} ({})", url_, httplib::to_string(err));
        } else {
            result.reached = true;
            result.status = res->status;
            result.body = std::move(res->body);
        }
        done(std::move(result));
    }

private:
    std::string url_;
    std::unique_ptr<httplib::Client> client_;
};

}  // namespace

std::unique_ptr<LeaderboardTransport> MakeNetworkTransport(const std::string& url,
                                                           std::chrono::milliseconds connectTimeout) {
    return std::make_unique<HttplibTransport>(url, connectTimeout);
}

}  // namespace engine
