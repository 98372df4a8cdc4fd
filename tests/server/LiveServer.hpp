#pragma once
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <chrono>
#include <string>
#include <thread>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "leaderboard/HttpServer.hpp"
#include "leaderboard/OpenStore.hpp"
#include "leaderboard/ProofQueue.hpp"
#include "leaderboard/ProofWorkers.hpp"
#include "leaderboard/ReplayVerifier.hpp"
#include "leaderboard/Service.hpp"
#include "server/TestPostgres.hpp"

namespace testing_support {

inline const std::string kSecret(32, 's');

// A fresh folder under the system's temporary one, removed at the end.
struct TempDir {
    std::filesystem::path path;
    TempDir() {
        std::string t = (std::filesystem::temp_directory_path() / "lb-test-XXXXXX").string();
        path = mkdtemp(t.data());
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

enum class StoreKind { Sqlite, Postgres };

inline std::string KindName(StoreKind kind) { return kind == StoreKind::Sqlite ? "Sqlite" : "Postgres"; }
inline void PrintTo(StoreKind kind, std::ostream* out) { *out << KindName(kind); }

// A database of its own for one test, removed at the end: a SQLite file in a
// new folder, or a new database on the shared PostgreSQL. `where` is what
// --db takes.
struct TestDatabase {
    TempDir dir;
    std::unique_ptr<PgDatabase> pg;
    std::string where;
    explicit TestDatabase(StoreKind kind) {
        if (kind == StoreKind::Sqlite) {
            where = (dir.path / "lb.db").string();
        } else {
            pg = std::make_unique<PgDatabase>();
            where = pg->url();
        }
    }
};

// Skips the test, saying why, when its store cannot be had here.
#define SKIP_WITHOUT_STORE(kind)                                                  \
    do {                                                                          \
        if ((kind) == ::testing_support::StoreKind::Postgres) SKIP_WITHOUT_POSTGRES(); \
    } while (0)

// The service over real HTTP on a loopback port, with a clock the test moves,
// on a database of its own (SQLite unless told otherwise) or on one that other
// servers share.
struct LiveServer {
    std::unique_ptr<TestDatabase> own;  // before the store: dropped after it
    std::string database;
    std::atomic<std::int64_t> now{1'800'000'000};
    leaderboard::Metrics metrics;  // before the servers: outlives them
    std::unique_ptr<leaderboard::LeaderboardStore> store;
    std::unique_ptr<leaderboard::ProofQueue> queue;
    std::unique_ptr<leaderboard::LeaderboardService> service;
    std::unique_ptr<leaderboard::ProofWorkers> workers;
    std::unique_ptr<leaderboard::HttpServer> http;
    leaderboard::HttpOptions options;
    leaderboard::ServiceOptions serviceOptions;
    leaderboard::ReplayVerifier* verifier = nullptr;
    leaderboard::ProofWorkers::Options workerOptions;

    // A service that proves scores with `verifier`, its checks on as many workers
    // in the service as the verifier has (SQLite unless told otherwise, no rate
    // limit), and that takes them only with their run tickets unless told otherwise.
    LiveServer(leaderboard::ReplayVerifier& v, std::string gameVersion, bool tickets = true,
               StoreKind kind = StoreKind::Sqlite, int workerCount = -1)
        : own(std::make_unique<TestDatabase>(kind)), database(own->where), verifier(&v) {
        options.ratePerSecond = 0;
        options.threads = 64;
        serviceOptions.gameVersion = std::move(gameVersion);
        serviceOptions.requireTicket = tickets;
        workerOptions.workers = workerCount >= 0 ? workerCount : std::max(1, v.options().workers);
        workerOptions.idle = std::chrono::milliseconds(50);
        workerOptions.metrics = &metrics;
        Start();
    }
    explicit LiveServer(double ratePerSecond = 0, double burst = 1) : LiveServer(StoreKind::Sqlite, ratePerSecond, burst) {}
    explicit LiveServer(StoreKind kind, double ratePerSecond = 0, double burst = 1)
        : own(std::make_unique<TestDatabase>(kind)), database(own->where) {
        options.ratePerSecond = ratePerSecond;
        options.rateBurst = burst;
        Start();
    }
    explicit LiveServer(std::string sharedDatabase) : database(std::move(sharedDatabase)) {
        options.ratePerSecond = 0;
        Start();
    }
    void Start() {
        serviceOptions.metrics = &metrics;
        store = leaderboard::OpenStore(database);
        if (verifier) {
            queue = leaderboard::OpenProofQueue(database);
            serviceOptions.proofs = queue.get();
            if (workerOptions.workers > 0) {
                workers = std::make_unique<leaderboard::ProofWorkers>(*queue, *store, *verifier, workerOptions);
                serviceOptions.proofQueued = [w = workers.get()] { w->Wake(); };
            }
        }
        service = std::make_unique<leaderboard::LeaderboardService>(*store, leaderboard::TokenSigner(kSecret),
                                                                    serviceOptions, [this] { return now.load(); });
        http = std::make_unique<leaderboard::HttpServer>(*service, options);
        std::string error;
        if (!http->Start(error)) throw std::runtime_error(error);
    }
    void Restart() {
        http.reset();
        workers.reset();
        service.reset();
        queue.reset();
        store.reset();
        Start();
    }

    struct Answer {
        int status = 0;  // 0: no answer
        nlohmann::json body;
        std::string retryAfter;
    };
    Answer Call(const std::string& method, const std::string& path, const std::string& body = "",
                const std::string& token = "") const {
        httplib::Client c("127.0.0.1", http->port());
        httplib::Headers h;
        if (!token.empty()) h.emplace("Authorization", "Bearer " + token);
        auto r = method == "GET" ? c.Get(path, h) : c.Post(path, h, body, "application/json");
        Answer a;
        if (!r) return a;
        a.status = r->status;
        a.body = nlohmann::json::parse(r->body, nullptr, false);
        a.retryAfter = r->get_header_value("Retry-After");
        return a;
    }
    // Logs in (making the account) and returns the session token.
    std::string LogIn(const std::string& customId, std::string* playerId = nullptr) const {
        Answer a = Call("POST", "/v1/login", nlohmann::json{{"customId", customId}, {"createAccount", true}}.dump());
        if (playerId) *playerId = a.body.value("playerId", "");
        return a.body.value("sessionToken", "");
    }
    Answer Send(const std::string& token, int value) const {
        return Call("POST", "/v1/statistics",
                    nlohmann::json{{"statistics", {{{"name", "BrunzoTolvanoScore"}, {"value", value}}}}}.dump(), token);
    }
    // A score with its proof.
    Answer Prove(const std::string& token, int value, const std::string& recording, const std::string& version) const {
        return Call("POST", "/v1/statistics",
                    nlohmann::json{{"statistics", {{{"name", "BrunzoTolvanoScore"}, {"value", value}}}},
                                   {"proof", {{"version", version}, {"recording", recording}}}}
                        .dump(),
                    token);
    }
    // The outcome of a proof that was queued (202): polled until it is no longer
    // pending (a minute at most); `status` is what the upload itself would have
    // said: 200 verified, or the refusal's status and body. Anything else as it came.
    Answer Outcome(const std::string& token, const Answer& queued) const {
        if (queued.status != 202) return queued;
        const std::string path = "/v1/proofs/" + std::to_string(queued.body.value("proofId", std::int64_t{0}));
        for (int i = 0; i < 1200; ++i) {
            Answer a = Call("GET", path, "", token);
            if (a.status != 200) return a;
            const std::string state = a.body.value("status", "");
            if (state == "verified") return a;
            if (state == "refused") {
                a.status = a.body.value("httpStatus", 0);
                return a;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return Answer{};
    }
    Answer ProveAndWait(const std::string& token, int value, const std::string& recording,
                        const std::string& version) const {
        return Outcome(token, Prove(token, value, recording, version));
    }
    Answer Top(const std::string& token, int start = 0, int max = 10) const {
        return Call("GET", "/v1/leaderboard?statistic=BrunzoTolvanoScore&start=" + std::to_string(start) +
                               "&max=" + std::to_string(max),
                    "", token);
    }
};

// Custom identifiers as the game makes them: 32 hex digits.
inline std::string DeviceId(int n) {
    char buf[33];
    std::snprintf(buf, sizeof buf, "%032x", n + 0x1000);
    return buf;
}

}  // namespace testing_support
