#include "platform/services/LeaderboardClient.hpp"

#include <algorithm>
#include <cctype>
#include <thread>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace engine {

using nlohmann::json;

// A service in this process: called straight, on the main thread.
class InProcessTransport : public LeaderboardTransport {
public:
    explicit InProcessTransport(std::function<LeaderboardClient::Answer(const LeaderboardClient::Call&)> service)
        : service_(std::move(service)) {}
    bool blocking() const override { return true; }
    void Send(const Request& r, Done done) override {
        LeaderboardClient::Answer a = service_({r.method, r.target, r.authorization, r.body});
        done({true, a.status, std::move(a.body), {}});
    }

private:
    std::function<LeaderboardClient::Answer(const LeaderboardClient::Call&)> service_;
};

// One request: what goes out, and how a 2xx answer's JSON object becomes what
// the game is handed (a log-in also takes the session token).
struct LeaderboardClient::Request {
    std::string method, target;
    json body;
    std::function<std::function<void()>(const json& out, std::string& token)> read;
    OnError error;
    // A score's outcome: asked no sooner than `notBefore`, again while the service is away, until `giveUp`.
    bool outcome = false;
    int asked = 0;
    std::chrono::steady_clock::time_point notBefore, giveUp;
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

// Percent-encodes a query value (the browser build has no cpp-httplib to do it).
std::string EncodeQueryValue(const std::string& value) {
    std::string out;
    for (unsigned char c : value) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~')
            out += static_cast<char>(c);
        else
            out += fmt::format("%{:02X}", c);
    }
    return out;
}

std::string Malformed(const char* what) { return fmt::format("the leaderboard's answer to {} is missing its fields", what); }

// What the service says when it keeps a better value than the one sent (empty when it took them all).
std::string KeptInstead(const json& out) {
    std::string kept;
    if (auto list = out.find("statistics"); list != out.end() && list->is_array())
        for (const json& s : *list)
            if (bool taken = true; s.is_object() && Field(s, "taken", taken) && !taken)
                if (!Field(out, "message", kept) || kept.empty()) kept = "the leaderboard keeps a better value";
    return kept;
}

}  // namespace

LeaderboardClient::LeaderboardClient(Options options) : options_(std::move(options)) {
    if (!options_.silent.empty())
        ;  // no transport: nothing can go out
    else if (options_.inProcess)
        transport_ = std::make_unique<InProcessTransport>(options_.inProcess);
    else if (options_.transport)
        transport_ = std::move(options_.transport);
    else if (!options_.url.empty())
        transport_ = MakeNetworkTransport(options_.url, options_.connectTimeout);
    // In-process, or with no service at all, everything runs in BeginFrame.
    threaded_ = transport_ && transport_->blocking() && !options_.inProcess;
    if (threaded_) worker_ = std::thread([this] { Run(); });
}

LeaderboardClient::~LeaderboardClient() {
    if (!threaded_) return;  // nothing runs anywhere else; an asynchronous transport drops what it still owes
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
        drainUntil_ = std::chrono::steady_clock::now() + kDrainTime;
    }
    wake_.notify_all();
    // The 2 s are the whole wait: a request still under way then (a server that
    // never answers) is dropped, not waited for to its own time-out.
    {
        std::unique_lock lock(mutex_);
        if (!idle_.wait_until(lock, drainUntil_, [this] { return finished_; })) {
            lock.unlock();
            transport_->Abort();
        }
    }
    worker_.join();
}

bool LeaderboardClient::RunsInline() const { return !threaded_ && (!transport_ || transport_->blocking()); }

void LeaderboardClient::Fail(OnError error, std::string report) {
    std::lock_guard lock(mutex_);
    ready_.push_back([error = std::move(error), report = std::move(report)] { error(report); });
    ++outstanding_;
}

void LeaderboardClient::Ask(Pending request) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(request));
        ++outstanding_;
    }
    if (threaded_) wake_.notify_one();
    else if (!RunsInline()) SendNext();
}

LeaderboardTransport::Request LeaderboardClient::Wire(const Request& r) const {
    const bool proof = r.body.is_object() && r.body.contains("proof");
    return {r.method, r.target, token_.empty() ? std::string() : "Bearer " + token_,
            r.method == "GET" ? std::string() : r.body.dump(), proof ? options_.proofTimeout : options_.readTimeout};
}

// The answer's JSON object on a 2xx, read into what the game is handed; otherwise the error with its report.
std::function<void()> LeaderboardClient::Read(const Request& r, LeaderboardTransport::Result result) {
    OnError error = r.error;
    // The service away for a moment while a score waits for its check: asked again later.
    if (r.outcome && (!result.reached || result.status >= 500) && std::chrono::steady_clock::now() < r.giveUp) {
        AskLater(std::make_shared<Request>(r));
        return nullptr;
    }
    if (!result.reached) return [error, report = std::move(result.report)] { error(report); };
    const json out = json::parse(result.body, nullptr, false);
    const bool isObject = !out.is_discarded() && out.is_object();
    if (result.status < 200 || result.status >= 300) {
        const std::string message = isObject && out.contains("message") && out["message"].is_string()
                                        ? out["message"].get<std::string>()
                                        : std::string("the answer carried no readable reason");
        return [error, report = fmt::format("HTTP {}: {}", result.status, message)] { error(report); };
    }
    if (!isObject)
        return [error, report = fmt::format("the leaderboard at {} answered with something that is not its JSON",
                                            options_.inProcess ? std::string("this game") : options_.url)] {
            error(report);
        };
    // A score still waiting for its check: asked again later, until its patience runs out.
    if (r.outcome && out.value("status", "") == "pending" && std::chrono::steady_clock::now() < r.giveUp) {
        AskLater(std::make_shared<Request>(r));
        return nullptr;
    }
    return r.read(out, token_);
}

void LeaderboardClient::AskLater(Pending request) {
    // Soon at first (a check takes a fraction of a second), then every two seconds.
    request->notBefore =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(std::min(2000, 125 << std::min(request->asked, 4)));
    ++request->asked;
    {
        std::lock_guard lock(mutex_);
        later_.push_back(std::move(request));
    }
    wake_.notify_one();
}

void LeaderboardClient::PromoteDue() {
    if (later_.empty()) return;  // nearly every frame: no clock read
    const auto now = std::chrono::steady_clock::now();
    for (auto it = later_.begin(); it != later_.end();)
        if ((*it)->notBefore <= now) {
            queue_.push_back(std::move(*it));
            it = later_.erase(it);
        } else {
            ++it;
        }
}

void LeaderboardClient::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        const auto ready = [this] { return stop_ || !queue_.empty(); };
        if (later_.empty()) {
            wake_.wait(lock, ready);
        } else {
            auto next = later_.front()->notBefore;
            for (const Pending& p : later_) next = std::min(next, p->notBefore);
            wake_.wait_until(lock, next, ready);
            PromoteDue();
        }
        // Going: what was already asked (a best score sent just before quitting) still goes out, for a moment;
        // a verdict still awaited goes unheard.
        const auto now = std::chrono::steady_clock::now();
        if (stop_ && (queue_.empty() || now >= drainUntil_)) {
            finished_ = true;
            idle_.notify_all();
            return;
        }
        if (queue_.empty()) continue;
        Pending request = std::move(queue_.front());
        queue_.pop_front();
        ++working_;
        const bool going = stop_;
        lock.unlock();
        LeaderboardTransport::Request wire = Wire(*request);
        if (going) {
            // Only what is left of the 2 s, to connect and to be answered.
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(drainUntil_ - now);
            wire.timeout = std::min(wire.timeout, left);
            wire.connectTimeout = std::min(options_.connectTimeout, left);
        }
        std::function<void()> deliver;
        transport_->Send(wire, [&](LeaderboardTransport::Result r) { deliver = Read(*request, std::move(r)); });
        lock.lock();
        --working_;
        if (deliver) ready_.push_back(std::move(deliver));
        idle_.notify_all();
    }
}

// An asynchronous transport, on the main thread: one request out at a time, the next when it has answered.
void LeaderboardClient::SendNext() {
    if (working_ > 0 || queue_.empty()) return;
    Pending request = std::move(queue_.front());
    queue_.pop_front();
    ++working_;
    transport_->Send(Wire(*request), [this, request](LeaderboardTransport::Result r) {
        if (auto deliver = Read(*request, std::move(r))) ready_.push_back(std::move(deliver));
        --working_;
        SendNext();
    });
}

void LeaderboardClient::BeginFrame() {
    std::vector<std::function<void()>> now;
    {
        std::lock_guard lock(mutex_);
        now.swap(ready_);
        outstanding_ -= now.size();
    }
    for (auto& deliver : now) deliver();
    if (RunsInline()) {
        RunInline();
    } else if (!threaded_) {  // an asynchronous transport: outcomes whose time has come go out
        {
            std::lock_guard lock(mutex_);
            PromoteDue();
        }
        SendNext();
    }
}

// The in-process service, or none: what was asked since the last frame, answered for the next one.
void LeaderboardClient::RunInline() {
    std::unique_lock lock(mutex_);
    PromoteDue();
    if (queue_.empty()) return;  // nearly every frame: no deque is made (making one allocates)
    std::deque<Pending> asked;
    asked.swap(queue_);
    lock.unlock();
    for (Pending& request : asked) {
        std::function<void()> deliver;
        if (transport_)
            transport_->Send(Wire(*request), [&](LeaderboardTransport::Result r) { deliver = Read(*request, std::move(r)); });
        else
            deliver = Read(*request, {false, 0, {}, options_.silent.empty() ? "there is no leaderboard service in this game"
                                                                            : options_.silent});
        std::lock_guard lock(mutex_);
        if (deliver) ready_.push_back(std::move(deliver));
    }
}

std::size_t LeaderboardClient::outstanding() const {
    std::lock_guard lock(mutex_);
    return outstanding_;
}

std::size_t LeaderboardClient::pendingProofs() const {
    std::lock_guard lock(mutex_);
    return pendingProofs_;
}

std::string LeaderboardClient::playerId() const {
    std::lock_guard lock(mutex_);
    return playerId_;
}

bool LeaderboardClient::WaitForAnswers(std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    if (RunsInline()) {
        // Outcomes still awaited are asked for as their time comes, until they are known or the time is up.
        for (;;) {
            RunInline();
            {
                std::lock_guard lock(mutex_);
                if (later_.empty()) return true;
            }
            if (std::chrono::steady_clock::now() >= until) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    // Nothing can be waited for on the main thread.
    if (!threaded_) return queue_.empty() && working_ == 0 && later_.empty();
    std::unique_lock lock(mutex_);
    return idle_.wait_until(lock, until, [this] { return queue_.empty() && working_ == 0 && later_.empty(); });
}

namespace {
// The "entries" of a read; false when they are not what the service sends.
bool ReadEntries(const json& out, std::vector<LeaderboardEntry>& entries) {
    if (!out.contains("entries") || !out["entries"].is_array()) return false;
    for (const json& e : out["entries"]) {
        LeaderboardEntry entry;
        if (!e.is_object() || !Field(e, "position", entry.position) || !Field(e, "displayName", entry.displayName) ||
            !Field(e, "value", entry.value) || !Field(e, "playerId", entry.playerId))
            return false;
        Field(e, "verified", entry.verified);
        entries.push_back(std::move(entry));
    }
    return true;
}
}  // namespace

void LeaderboardClient::LoginWithCustomId(std::string customId, bool createAccount, bool getPlayerProfile,
                                          std::function<void(const LeaderboardLogin&)> ok, OnError error) {
    auto r = std::make_shared<Request>();
    r->method = "POST";
    r->target = "/v1/login";
    r->body = {{"customId", std::move(customId)}, {"createAccount", createAccount}, {"getPlayerProfile", getPlayerProfile}};
    r->error = error;
    r->read = [this, ok, error](const json& out, std::string& token) -> std::function<void()> {
        LeaderboardLogin login;
        std::string session;
        if (!Field(out, "sessionToken", session) || !Field(out, "playerId", login.playerId))
            return [error] { error(Malformed("the log-in")); };
        Field(out, "newlyCreated", login.newlyCreated);
        if (out.contains("profile") && out["profile"].is_object()) Field(out["profile"], "displayName", login.displayName);
        token = std::move(session);
        {
            std::lock_guard lock(mutex_);
            playerId_ = login.playerId;
        }
        return [ok, login] { ok(login); };
    };
    Ask(std::move(r));
}

void LeaderboardClient::UpdateUserTitleDisplayName(std::string displayName, std::function<void(const std::string&)> ok,
                                                   OnError error) {
    auto r = std::make_shared<Request>();
    r->method = "POST";
    r->target = "/v1/display-name";
    r->body = {{"displayName", std::move(displayName)}};
    r->error = error;
    r->read = [ok, error](const json& out, std::string&) -> std::function<void()> {
        std::string stored;
        if (!Field(out, "displayName", stored)) return [error] { error(Malformed("the display name")); };
        return [ok, stored] { ok(stored); };
    };
    Ask(std::move(r));
}

void LeaderboardClient::SetTicket(std::string ticket, std::int64_t expiresAt) {
    ticket_ = std::move(ticket);
    ticketExpires_ = expiresAt;
    ticketed_ = true;
    offline_ = false;
}

void LeaderboardClient::SetOffline() {
    offline_ = true;
    ticketed_ = false;
    ticket_.clear();
}

void LeaderboardClient::UpdatePlayerStatistics(std::vector<StatisticUpdate> statistics,
                                               std::function<void(const std::string&)> ok, OnError error,
                                               ScoreProof proof) {
    using Clock = std::chrono::system_clock;
    // A session that outlives its ticket is offline from then on.
    if (ticketed_ && Clock::now() >= Clock::time_point(std::chrono::seconds(ticketExpires_))) {
        SetOffline();
        if (ticketExpired_) ticketExpired_();
    }
    if (offline_) return Fail(std::move(error), kOfflineReport);
    json list = json::array();
    for (const StatisticUpdate& s : statistics) list.push_back({{"name", s.name}, {"value", s.value}});
    auto r = std::make_shared<Request>();
    r->method = "POST";
    r->target = "/v1/statistics";
    r->body = {{"statistics", std::move(list)}};
    if (!proof.recording.empty()) {
        r->body["proof"] = {{"version", std::move(proof.version)}, {"recording", std::move(proof.recording)}};
        if (ticketed_) r->body["proof"]["ticket"] = ticket_;
    }
    r->error = error;
    r->read = [this, ok, error](const json& out, std::string&) -> std::function<void()> {
        if (out.value("status", "") == "pending") {
            // Taken, to be checked: the request answers once its outcome is known.
            std::int64_t id = 0;
            if (!Field(out, "proofId", id)) return [error] { error(Malformed("the score")); };
            {
                std::lock_guard lock(mutex_);
                ++pendingProofs_;
            }
            AskLater(Outcome(fmt::format("/v1/proofs/{}", id), ok, error));
            return nullptr;
        }
        // A value not taken: the service holds a better one, and says so.
        return [ok, kept = KeptInstead(out)] { ok(kept); };
    };
    Ask(std::move(r));
}

void LeaderboardClient::RequestTicket(std::function<void(const LeaderboardTicket&)> ok, OnError error) {
    // Its own log-in first: the game's comes later, and only the token matters here.
    auto login = std::make_shared<Request>();
    login->method = "POST";
    login->target = "/v1/login";
    login->body = {{"customId", options_.deviceId}, {"createAccount", true}};
    login->error = [](const std::string&) {};  // the ticket's own request says what went wrong
    login->read = [](const json& out, std::string& token) -> std::function<void()> {
        Field(out, "sessionToken", token);
        return [] {};
    };
    Ask(std::move(login));
    auto r = std::make_shared<Request>();
    r->method = "POST";
    r->target = "/v1/ticket";
    r->body = json::object();
    r->error = error;
    r->read = [ok, error](const json& out, std::string&) -> std::function<void()> {
        LeaderboardTicket t;
        if (!Field(out, "ticket", t.ticket) || !Field(out, "seed", t.seed) || !Field(out, "issuedAt", t.issuedAt) ||
            !Field(out, "expiresAt", t.expiresAt))
            return [error] { error(Malformed("the ticket")); };
        return [ok, t] { ok(t); };
    };
    Ask(std::move(r));
}

// Asks how a score's check went: verified (ok), refused (error, with the service's
// reason), still pending (asked again later), or not known in time (error).
LeaderboardClient::Pending LeaderboardClient::Outcome(std::string target, std::function<void(const std::string&)> ok,
                                                      OnError error) {
    auto settled = [this] {
        std::lock_guard lock(mutex_);
        --pendingProofs_;
    };
    auto r = std::make_shared<Request>();
    r->method = "GET";
    r->target = std::move(target);
    r->outcome = true;
    r->giveUp = std::chrono::steady_clock::now() + kProofPatience;
    r->error = [settled, error](const std::string& report) {
        settled();
        error(report);
    };
    ok = [settled, ok](const std::string& kept) {
        settled();
        ok(kept);
    };
    r->read = [ok, error = r->error](const json& out, std::string&) -> std::function<void()> {
        const std::string status = out.value("status", "");
        if (status == "verified") {
            // Proved, but a better value of his stays: the service's word goes with the success.
            return [ok, kept = KeptInstead(out)] { ok(kept); };
        }
        if (status == "refused")
            return [error, report = fmt::format("HTTP {}: {}", out.value("httpStatus", 422),
                                                out.value("message", std::string("the answer carried no readable reason")))] {
                error(report);
            };
        if (status != "pending") return [error] { error(Malformed("the score's check")); };
        return [error] {  // still pending when its patience ran out
            error(fmt::format("the leaderboard did not say within {} minutes whether the score was verified",
                              kProofPatience.count()));
        };
    };
    return r;
}

void LeaderboardClient::GetLeaderboard(std::string statistic, int startPosition, int maxResults,
                                       std::function<void(const std::vector<LeaderboardEntry>&)> ok, OnError error) {
    auto r = std::make_shared<Request>();
    r->method = "GET";
    r->target = fmt::format("/v1/leaderboard?statistic={}&start={}&max={}", EncodeQueryValue(statistic),
                            startPosition, maxResults);
    r->error = error;
    r->read = [ok, error](const json& out, std::string&) -> std::function<void()> {
        std::vector<LeaderboardEntry> entries;
        if (!ReadEntries(out, entries)) return [error] { error(Malformed("the read")); };
        return [ok, entries] { ok(entries); };
    };
    Ask(std::move(r));
}

void LeaderboardClient::GetLeaderboardAroundPlayer(std::string statistic, int neighbours,
                                                   std::function<void(const LeaderboardNeighbours&)> ok, OnError error) {
    auto r = std::make_shared<Request>();
    r->method = "GET";
    r->target = fmt::format("/v1/leaderboard/around-me?statistic={}&neighbours={}", EncodeQueryValue(statistic),
                            neighbours);
    r->error = error;
    r->read = [ok, error](const json& out, std::string&) -> std::function<void()> {
        LeaderboardNeighbours around;
        const bool me = out.contains("me") && out["me"].is_object();
        if (!ReadEntries(out, around.entries) || (me && !Field(out["me"], "position", around.position)) ||
            (!me && !out.contains("me")))
            return [error] { error(Malformed("the read around the player")); };
        around.ranked = me;
        return [ok, around] { ok(around); };
    };
    Ask(std::move(r));
}

}  // namespace engine
