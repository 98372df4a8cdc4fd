// The browser's leaderboard transport: the browser's own HTTP (emscripten's
// fetch), asynchronous, answered on the main thread between frames. The page's
// origin must be allowed by the service (it answers CORS for the origins it is
// told, and always for its own).
#include <emscripten/fetch.h>

#include <cstdint>
#include <cstring>
#include <unordered_set>
#include <vector>

#include <fmt/format.h>

#include "platform/services/LeaderboardTransport.hpp"

namespace engine {

namespace {

class FetchTransport;

// One request in the air; it outlives its transport when the transport goes first.
struct InFlight {
    FetchTransport* owner;
    LeaderboardTransport::Done done;
    std::string url, body, authorization;
};

class FetchTransport : public LeaderboardTransport {
public:
    explicit FetchTransport(std::string url) : url_(std::move(url)) {
        while (!url_.empty() && url_.back() == '/') url_.pop_back();
    }
    ~FetchTransport() override {
        for (InFlight* f : inFlight_) f->owner = nullptr;  // their answers go unheard
    }

    bool blocking() const override { return false; }

    void Send(const Request& request, Done done) override {
        auto* f = new InFlight{this, std::move(done), url_ + request.target, request.body, request.authorization};
        inFlight_.insert(f);
        emscripten_fetch_attr_t attr;
        emscripten_fetch_attr_init(&attr);
        std::strncpy(attr.requestMethod, request.method.c_str(), sizeof attr.requestMethod - 1);
        attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
        attr.timeoutMSecs = static_cast<unsigned long>(request.timeout.count());
        std::vector<const char*> headers;
        if (request.method != "GET") headers.insert(headers.end(), {"Content-Type", "application/json"});
        if (!f->authorization.empty()) headers.insert(headers.end(), {"Authorization", f->authorization.c_str()});
        headers.push_back(nullptr);
        attr.requestHeaders = headers.data();  // copied by the call
        if (request.method != "GET") {
            attr.requestData = f->body.data();
            attr.requestDataSize = f->body.size();
        }
        attr.userData = f;
        attr.onsuccess = Finished;
        attr.onerror = Finished;
        emscripten_fetch(&attr, f->url.c_str());
    }

private:
    static void Finished(emscripten_fetch_t* fetch) {
        auto* f = static_cast<InFlight*>(fetch->userData);
        Result r;
        if (fetch->status == 0) {
            // No answer: the network, a refused origin (CORS) or the time-out; the browser tells no more.
            r.report = fmt::format("cannot reach the leaderboard at {} ({})", f->owner ? f->owner->url_ : f->url,
                                   fetch->statusText[0] ? fetch->statusText : "no answer, or the page's origin is not allowed");
        } else if (fetch->numBytes > static_cast<std::uint64_t>(kMaxAnswerBytes)) {
            // The browser has read it whole by now; the game still takes no such answer.
            r.report = fmt::format("the leaderboard at {} answered with more than {} KiB", f->url, kMaxAnswerBytes / 1024);
        } else {
            r.reached = true;
            r.status = fetch->status;
            r.body.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
        }
        emscripten_fetch_close(fetch);
        if (FetchTransport* owner = f->owner) {
            owner->inFlight_.erase(f);
            Done done = std::move(f->done);
            delete f;
            done(std::move(r));
        } else {
            delete f;
        }
    }

    std::string url_;
    std::unordered_set<InFlight*> inFlight_;
};

}  // namespace

std::unique_ptr<LeaderboardTransport> MakeNetworkTransport(const std::string& url, std::chrono::milliseconds) {
    return std::make_unique<FetchTransport>(url);
}

}  // namespace engine
