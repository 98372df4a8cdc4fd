// The desktop's leaderboard transport: cpp-httplib over one kept-alive connection,
// blocking, run by the client's worker thread.
#include <atomic>
#include <chrono>
#include <cstdint>

#include <fmt/format.h>
#include <httplib.h>

#include "platform/services/LeaderboardTransport.hpp"

namespace engine {

namespace {

// Splits a duration into the whole seconds and leftover microseconds the httplib setters take:
// 2500 ms becomes 2 s and 500000 µs. The setter is passed as a member pointer so one helper serves
// the connect, read and write limits.
void SetTimeout(httplib::Client& c, void (httplib::Client::*set)(time_t, time_t), std::chrono::milliseconds t) {
    using namespace std::chrono;
    (c.*set)(duration_cast<seconds>(t).count(), duration_cast<microseconds>(t % seconds(1)).count());
}

// Send runs on the calling thread until the answer or an error is known, and calls `done` once
// before it returns. Abort is the one method meant to be called from another thread meanwhile.
class HttplibTransport : public LeaderboardTransport {
public:
    HttplibTransport(std::string url, std::chrono::milliseconds connectTimeout)
        : url_(std::move(url)), connectTimeout_(connectTimeout) {
        // Built from url_, since the parameter has been moved from by now.
        client_ = std::make_unique<httplib::Client>(url_);
        if (!client_->is_valid()) {
            // A null client_ marks an unusable address; Send then reports it for each request
            // instead of the constructor failing.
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
        // The limits are set anew for each request because the client is reused: a short one given
        // while the game closes must not carry over. A connect time-out of zero means the
        // constructor's.
        SetTimeout(*client_, &httplib::Client::set_connection_timeout,
                   request.connectTimeout.count() > 0 ? request.connectTimeout : connectTimeout_);
        SetTimeout(*client_, &httplib::Client::set_read_timeout, request.timeout);
        SetTimeout(*client_, &httplib::Client::set_write_timeout, request.timeout);
        httplib::Request req;
        req.method = request.method;
        req.path = request.target;
        if (!request.authorization.empty()) req.headers.emplace("Authorization", request.authorization);
        if (request.method != "GET") {
            req.body = request.body;
            req.headers.emplace("Content-Type", "application/json");
        }
        // Read in pieces and bounded: a server whose answer never ends does not grow the game.
        std::string body;
        bool tooLarge = false;
        req.content_receiver = [&](const char* data, std::size_t length, std::uint64_t, std::uint64_t) {
            // Checked before appending, so the body never passes kMaxAnswerBytes, though one of
            // exactly that size is accepted. The expression sets the flag and yields false, which
            // tells httplib to stop reading.
            if (body.size() + length > kMaxAnswerBytes) return !(tooLarge = true);
            body.append(data, length);
            return true;
        };
        httplib::Response res;
        httplib::Error err = httplib::Error::Success;
        const auto started = std::chrono::steady_clock::now();
        const bool answered = client_->send(req, res, err);
        // Tested first, because refusing a piece also makes send fail, and that would otherwise be
        // reported as a connection error.
        if (tooLarge) {
            client_->stop();  // what is left of it is not read
            result.report = fmt::format("the leaderboard at {} sent an answer larger than {} KiB, which is not one of "
                                        "its answers",
                                        url_, kMaxAnswerBytes >> 10);
        } else if (!answered) {
            // httplib gives the same Read error for a time-out and a dropped connection, so the
            // elapsed time decides: with a 10 s limit, a failure after 9 s or more counts as a
            // time-out.
            const auto took = std::chrono::steady_clock::now() - started;
            if (aborted_)
                result.report = fmt::format("the request to the leaderboard at {} was dropped: the game is closing", url_);
            else if (err == httplib::Error::ConnectionTimeout ||
                     (err == httplib::Error::Read && took >= request.timeout - request.timeout / 10))
                result.report = fmt::format("the leaderboard at {} did not answer in time ({})", url_, httplib::to_string(err));
            else if (err == httplib::Error::Read)
                // Too soon for a time-out: the connection closed, or what came was not an HTTP answer.
                result.report = fmt::format("the leaderboard at {} closed the connection or answered with something "
                                            "that is not HTTP",
                                            url_);
            else
                result.report = fmt::format("cannot reach the leaderboard at {} ({})", url_, httplib::to_string(err));
        } else {
            // Any HTTP status counts as reached, 404 and 500 included; the client judges the
            // status. The body comes from the receiver above, which took the pieces in place of
            // res.
            result.reached = true;
            result.status = res.status;
            result.body = std::move(body);
        }
        done(std::move(result));
    }

    // Called from the client's destructor while the worker may be blocked in Send. The flag is set
    // before the socket is stopped, so that the failure this causes is reported as the game
    // closing.
    void Abort() override {
        aborted_ = true;
        if (client_) client_->stop();
    }

private:
    std::string url_;
    std::chrono::milliseconds connectTimeout_;
    std::unique_ptr<httplib::Client> client_;
    // Atomic because one thread sets it while another reads it in Send; it is not cleared again.
    std::atomic<bool> aborted_{false};
};

}  // namespace

// Does not return null for a bad address: the transport is made anyway and its Send gives the
// reason.
std::unique_ptr<LeaderboardTransport> MakeNetworkTransport(const std::string& url,
                                                           std::chrono::milliseconds connectTimeout) {
    return std::make_unique<HttplibTransport>(url, connectTimeout);
}

}  // namespace engine
