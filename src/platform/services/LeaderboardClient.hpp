#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/Subsystem.hpp"
#include "platform/services/LeaderboardTransport.hpp"

namespace engine {

struct LeaderboardLogin {
    std::string playerId;
    std::string displayName;  // from the profile, when it was asked for
    bool newlyCreated = false;
};

struct LeaderboardEntry {
    std::int64_t position = 0;  // 0-based rank
    std::string displayName;
    std::int32_t value = 0;
    std::string playerId;       // the service's identifier of the player
    bool verified = false;      // the service replayed the run that set it
};

// A player's own place and the entries around it, in the board's order.
struct LeaderboardNeighbours {
    std::vector<LeaderboardEntry> entries;
    bool ranked = false;        // false: the player has no score on this board yet (entries empty)
    std::int64_t position = 0;  // the player's own, 0-based
};

// What proves a score: the recording of the run that set it and the version of
// the game that played it (the service replays it).
struct ScoreProof {
    std::string version;
    std::string recording;  // empty: no proof
};

// A run ticket as the service hands it out: the signed text and what it says.
struct LeaderboardTicket {
    std::string ticket;
    std::uint64_t seed = 0;
    std::int64_t issuedAt = 0, expiresAt = 0;  // Unix seconds, the service's clock
};

struct StatisticUpdate {
    std::string name;
    std::int32_t value = 0;
};

// The online leaderboard, as the game sees it. The rule:
//  - every request goes out in the order asked, one at a time, and answers
//    exactly once, with its success handler or its error handler;
//  - answers are handed to the game on the main thread, in BeginFrame (the input
//    phase) of a later frame, never inside the call that asked;
//  - the session token from the last successful log-in goes with every later
//    request; nothing waits for the log-in, so a request sent before it succeeds
//    (or after it failed) gets the service's refusal through its error handler;
//  - a service that is down, slow (connect 3 s, answer 5 s; 15 s to take a
//    score with its proof), that answers something else than its JSON, or more
//    than 256 KiB of it, gives an error with a readable report;
//  - a score sent with its proof is answered at once as pending and checked by
//    the service later: the client asks for its outcome (GET /v1/proofs/ID)
//    now and then, between the other requests (a service away for a moment is
//    asked again), and the request answers once, when it is known: success
//    when the score was verified, the error handler with the service's reason
//    when it was refused, or not known within kProofPatience. Until then
//    pendingProofs() counts it;
//  - when the client goes, requests already asked are still sent for up to 2 s
//    (a best score sent just before quitting), and their answers go unheard;
//    the 2 s are the whole wait: what is still under way then is dropped. (A
//    connection being made at that moment may take what is left of its 3 s.)
// How a request travels is the transport's business (LeaderboardTransport.hpp).
// A blocking one (the desktop's sockets) runs on a worker thread. An
// asynchronous one (the browser's fetch) needs no thread: the next request goes
// out when the last one's answer has come. With a service in this process
// (`inProcess`) there is no socket and no thread: each BeginFrame first hands
// over the answers made in the last one, then runs the requests asked since, so
// an answer still comes once, a frame later. A run with no thread of its own
// stays single-threaded (and faster: the C++ library then skips atomic
// reference counts).
// Scores go out only as the session allows (SessionTicket): with the run ticket
// it was given (SetTicket), until that expires; an offline session's scores
// (SetOffline) are answered with kOfflineReport on the next frame, and nothing
// is sent. A client told neither sends them as they are (a service that trusts
// scores). A silent client (`Options::silent`: the bot, a replay) has no
// transport at all: every request is answered with that report, and none goes out.
class LeaderboardClient : public Subsystem {
public:
    using OnError = std::function<void(const std::string& report)>;

    // A request as the service takes it, and its answer.
    struct Call {
        std::string method, target, authorization, body;  // target: path and query
    };
    struct Answer {
        int status = 0;
        std::string body;
    };

    struct Options {
        std::string url;       // "http://127.0.0.1:8080"; empty (and no inProcess): there is no service
        std::function<Answer(const Call&)> inProcess;  // a service in this process, called on the main thread
        std::unique_ptr<LeaderboardTransport> transport;  // another carrier for `url` (tests); default: this build's
        std::string deviceId;  // the custom identifier this device logs in with
        std::chrono::milliseconds connectTimeout{3000};
        std::chrono::milliseconds readTimeout{5000};
        std::chrono::milliseconds proofTimeout{15000};  // sending a score with its proof (up to 16 MiB)
        std::string silent;  // not empty: no request is ever made; every one fails with this report
    };
    static constexpr const char* kOfflineReport = "this session was offline: its scores stay on this device";

    explicit LeaderboardClient(Options options);
    ~LeaderboardClient() override;
    LeaderboardClient(const LeaderboardClient&) = delete;
    LeaderboardClient& operator=(const LeaderboardClient&) = delete;

    const std::string& deviceId() const { return options_.deviceId; }
    const std::string& url() const { return options_.url; }
    const Options& options() const { return options_; }

    void LoginWithCustomId(std::string customId, bool createAccount, bool getPlayerProfile,
                           std::function<void(const LeaderboardLogin&)> ok, OnError error);
    void UpdateUserTitleDisplayName(std::string displayName, std::function<void(const std::string&)> ok, OnError error);
    // `ok` gets the service's word when it kept a better value than one sent
    // (a device whose records were lost), else an empty text.
    void UpdatePlayerStatistics(std::vector<StatisticUpdate> statistics, std::function<void(const std::string& kept)> ok,
                                OnError error,
                                ScoreProof proof = {});
    void GetLeaderboard(std::string statistic, int startPosition, int maxResults,
                        std::function<void(const std::vector<LeaderboardEntry>&)> ok, OnError error);
    // The logged-in player's entry with up to `neighbours` above and below it.
    void GetLeaderboardAroundPlayer(std::string statistic, int neighbours,
                                    std::function<void(const LeaderboardNeighbours&)> ok, OnError error);

    // Logs in (so a ticket can be had before anything else has logged in), then asks for a run ticket.
    void RequestTicket(std::function<void(const LeaderboardTicket&)> ok, OnError error);
    // The session's bests go with this ticket until `expiresAt` (Unix seconds) has passed.
    void SetTicket(std::string ticket, std::int64_t expiresAt);
    // The session's bests stay on the device (the caller logs why).
    void SetOffline();
    bool scoresOffline() const { return offline_; }
    // Told, on the main thread, when the client itself finds the session's ticket expired.
    void OnTicketExpired(std::function<void()> heard) { ticketExpired_ = std::move(heard); }

    void BeginFrame() override;  // hands over the answers that arrived

    // Requests asked and not yet handed over.
    std::size_t outstanding() const;
    // Scores sent with their proofs whose verdict has not been handed over yet.
    std::size_t pendingProofs() const;
    // The player the last successful log-in was for (empty: none yet).
    std::string playerId() const;
    static constexpr std::chrono::minutes kProofPatience{10};
    // Waits until every request has its answer ready (for tests and tools); false on time-out.
    bool WaitForAnswers(std::chrono::milliseconds limit);

private:
    struct Request;
    using Pending = std::shared_ptr<Request>;
    void Ask(Pending request);
    void Fail(OnError error, std::string report);  // answered on the next frame, nothing sent
    void AskLater(Pending request);  // a score's outcome, asked again when its time comes
    void PromoteDue();               // under the lock: the ones whose time has come join the queue
    Pending Outcome(std::string target, std::function<void(const std::string& kept)> ok, OnError error);
    LeaderboardTransport::Request Wire(const Request& request) const;
    std::function<void()> Read(const Request& request, LeaderboardTransport::Result result);
    void Run();
    void RunInline();
    void SendNext();
    bool RunsInline() const;

    Options options_;
    std::unique_ptr<LeaderboardTransport> transport_;  // none: there is no service
    bool threaded_ = false;                            // a blocking transport: run by worker_
    std::string token_;  // the session; touched only by whoever sends (the worker, else the main thread)
    mutable std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<Pending> queue_;
    std::vector<Pending> later_;   // asked again at their time
    std::size_t pendingProofs_ = 0;
    std::string playerId_;
    std::vector<std::function<void()>> ready_;
    std::size_t outstanding_ = 0;
    std::size_t working_ = 0;  // sent and not answered yet
    bool stop_ = false;
    bool finished_ = false;  // the worker has stopped
    // The session's scores, on the main thread: kept here, or sent with this ticket.
    bool offline_ = false;
    bool ticketed_ = false;
    std::string ticket_;
    std::int64_t ticketExpires_ = 0;
    std::function<void()> ticketExpired_;
    std::chrono::steady_clock::time_point drainUntil_;
    std::thread worker_;
};

}  // namespace engine
