/*
 * Sends leaderboard requests and delivers their results through callbacks. Each public call packs
 * its arguments into a Work, which Ask queues; the Work talks to a Connection and returns a
 * closure holding the outcome. With a remote service a worker thread runs the Works, with an
 * in-process one the caller's thread does. The closures wait in ready_ until BeginFrame runs them,
 * so callbacks run on the thread that calls it. Requests go out one at a time in the order asked,
 * so a log-in's token serves those queued behind it. mutex_ guards the queues and counters.
 */
#include "platform/services/LeaderboardClient.hpp"

#include <fmt/format.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

namespace engine {

using nlohmann::json;

// The worker's side: one HTTP connection (kept alive between requests) and the token.
class Connection {
public:
    // An unusable address does not fail here: client_ stays null and each Call reports the reason
    // through the normal error path.
    explicit Connection(const LeaderboardClient::Options& o)
        : url_(o.url), inProcess_(o.inProcess), readTimeout_(o.readTimeout), proofTimeout_(o.proofTimeout) {
        if (inProcess_ || url_.empty()) return;
        client_ = std::make_unique<httplib::Client>(url_);
        if (!client_->is_valid()) {
            client_.reset();
            return;
        }
        using namespace std::chrono;
        // The library takes whole seconds and the remainder in microseconds: 2500 ms becomes 2 and
        // 500000.
        client_->set_connection_timeout(duration_cast<seconds>(o.connectTimeout).count(),
                                        duration_cast<microseconds>(o.connectTimeout % seconds(1)).count());
        client_->set_read_timeout(duration_cast<seconds>(o.readTimeout).count(),
                                  duration_cast<microseconds>(o.readTimeout % seconds(1)).count());
        // Writing has no limit of its own and shares the one for reading.
        client_->set_write_timeout(duration_cast<seconds>(o.readTimeout).count(),
                                   duration_cast<microseconds>(o.readTimeout % seconds(1)).count());
        client_->set_keep_alive(true);
        client_->set_tcp_nodelay(true);  // a request is headers then a small body: send both at once
    }

    // The answer's JSON object on a 2xx; otherwise false with the report.
    bool Call(const std::string& method, const std::string& path, const json& body, json& out, std::string& report) {
        // Until a log-in has succeeded there is no token, and the request goes out without the
        // header.
        const std::string authorization = token_.empty() ? std::string() : "Bearer " + token_;
        const std::string text = method == "GET" ? std::string() : body.dump();
        // The in-process service gets the same method, path, authorization and text as a remote
        // one, and its answer passes through the same checks.
        if (inProcess_) {
            LeaderboardClient::Answer a = inProcess_({method, path, authorization, text});
            return Interpret(a.status, a.body, out, report);
        }
        if (url_.empty()) {
            report = "there is no leaderboard service in this game";
            return false;
        }
        if (!client_) {
            report = fmt::format("the leaderboard address '{}' is not one this game can use", url_);
            return false;
        }
        httplib::Headers headers;
        if (!authorization.empty()) headers.emplace("Authorization", authorization);
        // A request with a proof gets its own limit for the answer. The usual one is put back
        // before the result is examined, so it holds again on both success and failure.
        const bool proof = body.is_object() && body.contains("proof");
        if (proof) SetReadTimeout(proofTimeout_);
        auto res = method == "GET" ? client_->Get(path, headers) : client_->Post(path, headers, text, "application/json");
        if (proof) SetReadTimeout(readTimeout_);
        // An empty result means no HTTP answer came at all; an error status is handled by
        // Interpret.
        if (!res) {
            const auto err = res.error();
            if (err == httplib::Error::Read || err == httplib::Error::ConnectionTimeout)
                report = fmt::format("the leaderboard at {} did not answer in time ({})", url_, httplib::to_string(err));
            else
                report = fmt::format("cannot reach the leaderboard at {} ({})", url_, httplib::to_string(err));
            return false;
        }
        return Interpret(res->status, res->body, out, report);
    }
    void SetToken(std::string token) { token_ = std::move(token); }

private:
    void SetReadTimeout(std::chrono::milliseconds t) {
        using namespace std::chrono;
        client_->set_read_timeout(duration_cast<seconds>(t).count(), duration_cast<microseconds>(t % seconds(1)).count());
    }
    bool Interpret(int status, const std::string& text, json& out, std::string& report) const {
        // With exceptions turned off, bad JSON gives a discarded value instead of throwing on the
        // worker thread.
        out = json::parse(text, nullptr, false);
        const bool isObject = !out.is_discarded() && out.is_object();
        // The status is judged before the body, so an error page that is not JSON still reports
        // its code. A 404 with {"message": "no board"} reads "HTTP 404: no board".
        if (status < 200 || status >= 300) {
            const std::string message = isObject && out.contains("message") && out["message"].is_string()
                                            ? out["message"].get<std::string>()
                                            : std::string("the answer carried no readable reason");
            report = fmt::format("HTTP {}: {}", status, message);
            return false;
        }
        // Callers look fields up by name, so an array, a bare value or an empty body counts as a
        // failure even with a 2xx status.
        if (!isObject) {
            report = fmt::format("the leaderboard at {} answered with something that is not its JSON",
                                 inProcess_ ? std::string("this game") : url_);
            return false;
        }
        return true;
    }

    std::string url_;
    std::function<LeaderboardClient::Answer(const LeaderboardClient::Call&)> inProcess_;
    std::unique_ptr<httplib::Client> client_;
    // Touched only by the thread that runs the Works, so it needs no lock.
    std::string token_;
    std::chrono::milliseconds readTimeout_, proofTimeout_;
};

namespace {

// How long after the destructor starts a queued request may still begin. One already under way is
// not cut short, so closing can take longer.
constexpr std::chrono::seconds kDrainTime{2};

// Reads a field of the expected type from an answer; a missing or odd one is the service's fault.
template <class T>
bool Field(const json& j, const char* key, T& out) {
    // On failure `out` keeps its value, so callers can ignore the result for optional fields and
    // get their defaults.
    auto it = j.find(key);
    if (it == j.end()) return false;
    try {
        out = it->get<T>();
        return true;
    } catch (const json::exception&) {
        return false;
    }
}

std::string Malformed(const char* what) { return fmt::format("the leaderboard's answer to {} is missing its fields", what); }

}  // namespace

LeaderboardClient::LeaderboardClient(Options options) : options_(std::move(options)) {
    // The thread starts in the constructor's body, when all the members Run uses have been
    // constructed.
    if (options_.inProcess)
        inline_ = std::make_unique<Connection>(options_);
    else
        worker_ = std::thread([this] { Run(); });
}

// Answers not yet delivered are dropped: no callback runs from here, so none reaches an owner that
// is being torn down. In-process requests still queued are dropped as well.
LeaderboardClient::~LeaderboardClient() {
    if (inline_) return;  // nothing runs anywhere else
    {
        // The flag and the deadline are set under one lock, so a worker that sees stop_ also sees
        // the right drainUntil_.
        std::lock_guard lock(mutex_);
        stop_ = true;
        drainUntil_ = std::chrono::steady_clock::now() + kDrainTime;
    }
    wake_.notify_all();
    worker_.join();
}

void LeaderboardClient::Ask(Work work) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(work));
        // A request counts as outstanding until BeginFrame takes its closure, not merely until the
        // service answers.
        ++outstanding_;
    }
    wake_.notify_one();
}

void LeaderboardClient::Run() {
    // Built on the worker thread and used by it alone, so requests need no locking around the
    // connection.
    Connection connection(options_);
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        // Going: what was already asked (a best score sent just before quitting) still goes out, for a moment.
        if (stop_ && (queue_.empty() || std::chrono::steady_clock::now() > drainUntil_)) return;
        Work work = std::move(queue_.front());
        queue_.pop_front();
        // While a request runs it is in neither queue_ nor ready_; this count keeps WaitForAnswers
        // from taking that gap for idleness.
        ++working_;
        // The lock is released for the network call, so the game can go on asking and drawing
        // frames meanwhile.
        lock.unlock();
        std::function<void()> deliver = work(connection);
        lock.lock();
        --working_;
        ready_.push_back(std::move(deliver));
        idle_.notify_all();
    }
}

// The closures are swapped out and run without the lock, because a callback may call Ask, which
// takes the same mutex.
void LeaderboardClient::BeginFrame() {
    std::vector<std::function<void()>> now;
    {
        std::lock_guard lock(mutex_);
        now.swap(ready_);
        outstanding_ -= now.size();
    }
    for (auto& deliver : now) deliver();
    // Running after the deliveries keeps in-process answers asynchronous. A request made during
    // frame 1, after its BeginFrame, is carried out in frame 2 and delivered in frame 3; one made
    // by a callback in frame 2 is carried out in that same call and also delivered in frame 3.
    if (inline_) RunInline();
}

// The in-process service: what was asked since the last frame, answered for the next one.
void LeaderboardClient::RunInline() {
    std::deque<Work> asked;
    {
        std::lock_guard lock(mutex_);
        // Taking the whole queue first lets the service run without the lock; anything it asks for
        // meanwhile waits for the next pass.
        asked.swap(queue_);
    }
    for (Work& work : asked) {
        std::function<void()> deliver = work(*inline_);
        std::lock_guard lock(mutex_);
        ready_.push_back(std::move(deliver));
    }
}

std::size_t LeaderboardClient::outstanding() const {
    std::lock_guard lock(mutex_);
    return outstanding_;
}

// Waits until the requests have been carried out, not until they are delivered: the callbacks
// still need a BeginFrame. False means the limit passed first.
bool LeaderboardClient::WaitForAnswers(std::chrono::milliseconds limit) {
    if (inline_) {
        RunInline();
        return true;
    }
    std::unique_lock lock(mutex_);
    return idle_.wait_for(lock, limit, [this] { return queue_.empty() && working_ == 0; });
}

// On success the token goes to the connection as part of the request, before any later one starts
// and before `ok` is called. A failed log-in returns earlier and leaves the former token in place.
void LeaderboardClient::LoginWithCustomId(std::string customId, bool createAccount, bool getPlayerProfile,
                                          std::function<void(const LeaderboardLogin&)> ok, OnError error) {
    Ask([=, id = std::move(customId)](Connection& c) -> std::function<void()> {
        json out;
        std::string report;
        if (!c.Call("POST", "/v1/login",
                    {{"customId", id}, {"createAccount", createAccount}, {"getPlayerProfile", getPlayerProfile}}, out,
                    report))
            return [error, report] { error(report); };
        LeaderboardLogin login;
        std::string token;
        if (!Field(out, "sessionToken", token) || !Field(out, "playerId", login.playerId))
            return [error] { error(Malformed("the log-in")); };
        // The flag and the profile name are optional; when absent, the defaults in
        // LeaderboardLogin stand.
        Field(out, "newlyCreated", login.newlyCreated);
        if (out.contains("profile") && out["profile"].is_object()) Field(out["profile"], "displayName", login.displayName);
        c.SetToken(std::move(token));
        return [ok, login] { ok(login); };
    });
}

void LeaderboardClient::UpdateUserTitleDisplayName(std::string displayName, std::function<void(const std::string&)> ok,
                                                   OnError error) {
    Ask([=, name = std::move(displayName)](Connection& c) -> std::function<void()> {
        json out;
        std::string report;
        if (!c.Call("POST", "/v1/display-name", {{"displayName", name}}, out, report))
            return [error, report] { error(report); };
        // The caller gets the name from the answer, not the one it sent, so it sees what the
        // service reports as stored.
        std::string stored;
        if (!Field(out, "displayName", stored)) return [error] { error(Malformed("the display name")); };
        return [ok, stored] { ok(stored); };
    });
}

void LeaderboardClient::UpdatePlayerStatistics(std::vector<StatisticUpdate> statistics, std::function<void()> ok,
                                               OnError error, ScoreProof proof) {
    json list = json::array();
    for (const StatisticUpdate& s : statistics) list.push_back({{"name", s.name}, {"value", s.value}});
    json body{{"statistics", std::move(list)}};
    // Without a recording the proof is left out, version included. The key also matters to Call,
    // which picks its read limit by it.
    if (!proof.recording.empty())
        body["proof"] = {{"version", std::move(proof.version)}, {"recording", std::move(proof.recording)}};
    Ask([=, body = std::move(body)](Connection& c) -> std::function<void()> {
        json out;
        std::string report;
        if (!c.Call("POST", "/v1/statistics", body, out, report))
            return [error, report] { error(report); };
        // No field of the answer is needed, so a 2xx with any JSON object counts as success.
        return [ok] { ok(); };
    });
}

void LeaderboardClient::GetLeaderboard(std::string statistic, int startPosition, int maxResults,
                                       std::function<void(const std::vector<LeaderboardEntry>&)> ok, OnError error) {
    // The name is encoded because it may hold characters with a meaning in a query: "a&b" becomes
    // "a%26b" and stays one value.
    const std::string path = fmt::format("/v1/leaderboard?statistic={}&start={}&max={}",
                                         httplib::detail::encode_query_param(statistic), startPosition, maxResults);
    Ask([=](Connection& c) -> std::function<void()> {
        json out;
        std::string report;
        if (!c.Call("GET", path, json(), out, report)) return [error, report] { error(report); };
        std::vector<LeaderboardEntry> entries;
        if (!out.contains("entries") || !out["entries"].is_array()) return [error] { error(Malformed("the read")); };
        // One entry without a required field fails the whole read, so the caller never gets a
        // partial table. An empty array is a success with no entries.
        for (const json& e : out["entries"]) {
            LeaderboardEntry entry;
            if (!e.is_object() || !Field(e, "position", entry.position) || !Field(e, "displayName", entry.displayName) ||
                !Field(e, "value", entry.value) || !Field(e, "playerId", entry.playerId))
                return [error] { error(Malformed("the read")); };
            // An entry without this field is accepted and keeps the default.
            Field(e, "verified", entry.verified);
            entries.push_back(std::move(entry));
        }
        return [ok, entries] { ok(entries); };
    });
}

}  // namespace engine
