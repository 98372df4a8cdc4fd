#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "leaderboard/Metrics.hpp"
#include "leaderboard/ProofQueue.hpp"
#include "leaderboard/Store.hpp"
#include "leaderboard/TokenSigner.hpp"

namespace engine {
struct InputRecording;
}

namespace leaderboard {

// One call as the transport hands it over: no sockets here, so the same rules
// serve over HTTP and in tests.
struct ServiceRequest {
    std::string method;   // "GET", "POST"
    std::string path;     // "/v1/login"
    std::string authorization;  // the Authorization header, empty when absent
    std::string body;
    std::map<std::string, std::string> query;
};

struct ServiceReply {
    int status = 200;
    nlohmann::json body;  // an object; errors are {"error": code, "message": readable text}
    int retryAfter = 0;   // 429: the seconds to wait (the transport's Retry-After)
};

struct ServiceOptions {
    std::int64_t tokenLifetimeSeconds = 24 * 3600;
    std::vector<std::string> statistics = {"BrunzoTolvanoScore"};  // the names that may be written and read
    std::size_t maxBodyBytes = 4096;
    int maxResults = 100;  // the most rows one read returns
    int maxNeighbours = 10;  // around-me: the most entries on each side of the player
    // Scores that prove themselves: with a proof queue, a statistic is taken only
    // with the recording of the run that set it, and stored once a worker has
    // replayed it to exactly that value. Without one (tests of the rest, and
    // --trust-scores), values are stored as sent, not marked verified.
    ProofQueue* proofs = nullptr;
    std::function<void()> proofQueued;       // told of each job queued (the in-process workers)
    ProofQueue::Limits proofLimits;          // uploads waiting per player, and in all
    std::int64_t outsideTopWaitMs = 60000;   // how much longer a score outside the top ten may wait
    std::string gameVersion;                 // the version whose runs the verifier replays
    // A score's body with its recording: two hours in a window (a frame time a frame,
    // about 1.3 KB a second, more with the mouse) fit.
    std::size_t maxProofBytes = 16u << 20;
    std::int64_t longestRunSeconds = 2 * 3600;  // a recording longer than this is refused unplayed
    // The highest frame rate taken: a recording of more frames than the longest
    // run has at this rate is refused unplayed, whatever frame rate it declares.
    static constexpr int kHighestFps = 240;
    Metrics* metrics = nullptr;  // what the service did, for GET /metrics (none: not kept)
    // Whether the proof queue answers (empty: the service has none); false with the reason.
    std::function<bool(std::string& why)> queueAnswers;
    // Run tickets: how long one stays good, and how many a player may have
    // (a bucket: `ticketBurst` at once, refilled at `ticketsPerHour`).
    bool requireTicket = true;  // off only in tests of the replays alone
    std::int64_t ticketLifetimeSeconds = 12 * 3600;
    double ticketsPerHour = 12;
    double ticketBurst = 4;
    // Servers' clocks may differ by a moment: a run may arrive this much sooner than it lasted.
    std::int64_t clockGraceSeconds = 2;
};

// The leaderboard's operations:
//   POST /v1/login         {"customId", "createAccount", "getPlayerProfile"} -> a session token and the player
//   POST /v1/display-name  {"displayName"}                                    -> the name as stored (trimmed)
//   POST /v1/statistics    {"statistics": [{"name", "value"}],
//                           "proof": {"version", "recording"}}               -> 202, pending: {"proofId", ...}
//   GET  /v1/proofs/ID                                                        -> {"status": pending, verified or
//                                                                                refused with its reason}
//                           (without a proof queue)                           -> what each holds afterwards
//                                                                               ({"name", "value", "verified",
//                                                                               "taken"}; "message" when one is not)
//   POST /v1/ticket        {}                     -> {"ticket", "seed", "issuedAt", "expiresAt", "playerId"}
//   GET  /v1/leaderboard   ?statistic=&start=&max=  or  ?statistic=&after=&max=
//                                                      -> {"entries": [...], "next": KEY or null}
//   GET  /v1/leaderboard/around-me ?statistic=&neighbours=
//                                                      -> {"me": entry or null, "entries": [...], "next"}
//   GET  /v1/health        -> {"status": "ok", "store": "ok"[, "queue": "ok"]}, or 503 with
//                             "failing" where a part does not answer and its "message"
// A page by `start` walks the entries it skips (for the top of the board); one
// by `after` (a KEY, "VALUE,REACHED,PLAYER", as the last page's "next" gave it)
// starts behind that place whatever its depth. "next" is null when the page came
// out shorter than asked. around-me is the token's player's entry with up to
// `neighbours` (2) on each side, fewer at the board's ends, every entry with its
// position; "me" is null (and the list empty) before the player's first score.
// Every call but log-in and health needs "Authorization: Bearer <token>"; the
// player is the token's, never the body's. A missing, malformed, forged or
// expired token gets 401 and changes nothing. Bodies are JSON objects of at most
// maxBodyBytes; a wrong type, a value out of range or an unknown statistic gets
// 400 with a readable message. A statistic keeps the player's best
// (LeaderboardStore::SetStatistic): a lower value is answered 200 with
// "taken": false, the value held, and a "message" saying so.
//
// With a proof queue, a statistic's proof is read with the recordings' own
// reader and refused unplayed when it is not a recording, is damaged or cut
// short, is of another version of the game (409, the service's version in the
// answer), or lasts longer than a run can (413: in seconds, or in frames at
// kHighestFps); else it is queued and answered at once, 202 "pending" with the
// job's id. While the player has proofLimits.perPlayer scores waiting he gets
// 429, and while the queue holds proofLimits.total, everyone gets 503. A score
// that would not enter the top ten is due outsideTopWaitMs later than one that
// would. The player asks GET /v1/proofs/ID for its outcome (only his own): the
// replay proved the value (verified, stored), or it did not (refused: the
// status, code and message the upload would have had, as "the replay ends with
// 1200, not 99999"). A proof's body may be up to maxProofBytes; every other body
// maxBodyBytes.
//
// Run tickets (RunTicket): a player gets one per session, with a seed the
// service chose; more than the player's share gets 429. With a proof queue, a
// best is taken only with its session's ticket in the proof ("ticket"), checked
// as the upload arrives, before anything is replayed: signed by this service
// (403 otherwise), the token's player's (403), unexpired (403), and issued at
// least as long before the upload as the recording lasts from the ticket's
// coming on (422: a ten-minute run cannot arrive a second after its ticket);
// and the recording must have been played under the ticket's seed (422 with both
// seeds). The replay itself refuses a run whose first run did not start under it.
class FloodLimit;
class LeaderboardService {
public:
    using Clock = std::function<std::int64_t()>;  // Unix seconds

    LeaderboardService(LeaderboardStore& store, TokenSigner signer, ServiceOptions options = {}, Clock clock = {});

    ServiceReply Handle(const ServiceRequest& request);
    ~LeaderboardService();
    const ServiceOptions& options() const { return options_; }
    LeaderboardStore& store() { return store_; }

    static ServiceReply Error(int status, std::string code, std::string message);

private:
    ServiceReply LogIn(const nlohmann::json& body);
    ServiceReply DisplayName(const std::string& player, const nlohmann::json& body);
    ServiceReply Statistics(const std::string& player, const nlohmann::json& body);
    ServiceReply Ticket(const std::string& player);
    // Queues the proof of the values: 202 pending, or the refusal.
    ServiceReply Prove(const std::string& player, const nlohmann::json& body,
                       const std::vector<std::pair<std::string, std::int32_t>>& updates);
    ServiceReply ProofOutcome(const std::string& player, std::string_view id);
    std::optional<ServiceReply> CheckTicket(const std::string& player, const nlohmann::json& proof,
                                            const engine::InputRecording& recording) const;
    ServiceReply Leaderboard(const ServiceRequest& request);
    ServiceReply Health();
    ServiceReply AroundMe(const std::string& player, const ServiceRequest& request);
    bool KnownStatistic(const std::string& name) const;

    LeaderboardStore& store_;
    TokenSigner signer_;
    ServiceOptions options_;
    Clock clock_;
    std::unique_ptr<FloodLimit> tickets_;  // per player, shared by the servers of a set
};

}  // namespace leaderboard
