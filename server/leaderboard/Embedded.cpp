/*
 * Puts the leaderboard service together inside the calling process and hands it requests. Start
 * opens the store, adds a proof queue, verifier and worker when a verifier program is given, then
 * builds the service on top and, if asked, an HTTP server in front. Handle takes the way without a
 * socket: it splits the target, calls the service directly and returns status and JSON text.
 */
#include "leaderboard/Embedded.hpp"

#include <httplib.h>

#include "leaderboard/Crypto.hpp"
#include "leaderboard/SqliteProofQueue.hpp"

namespace leaderboard {

namespace {
constexpr int kThreads = 4;  // one game's requests, one at a time
}

std::unique_ptr<Embedded> Embedded::Start(const std::filesystem::path& database, std::string& error, bool withSocket,
                                          const std::filesystem::path& verifier, const std::string& gameVersion) {
    // The constructor is private, so std::make_unique cannot reach it.
    std::unique_ptr<Embedded> e(new Embedded);
    try {
        e->store_ = std::make_unique<SqliteStore>(database);
        ServiceOptions options;
        // Without a verifier, options keeps its defaults and no queue or worker exists.
        if (!verifier.empty()) {
            e->queue_ = std::make_unique<SqliteProofQueue>(database);
            ReplayVerifier::Options v;
            v.program = verifier;
            v.workers = 1;  // one player's best scores
            v.queue = 4;
            e->verifier_ = std::make_unique<ReplayVerifier>(v);
            ProofWorkers::Options w;
            w.workers = 1;
            w.name = "game";
            w.startOnWake = true;
            e->workers_ = std::make_unique<ProofWorkers>(*e->queue_, *e->store_, *e->verifier_, w);
            options.proofs = e->queue_.get();
            // A raw pointer is enough, as workers_ belongs to the same object; server_ is declared
            // after it and so destroyed first.
            options.proofQueued = [w = e->workers_.get()] { w->Wake(); };
            options.gameVersion = gameVersion;
            // What the last session left unchecked.
            if (const ProofDepth d = e->queue_->Depth(); d.queued + d.running > 0) e->workers_->Wake();
        }
        e->service_ = std::make_unique<LeaderboardService>(*e->store_, TokenSigner(crypto::RandomHex(32)), options);
    } catch (const std::exception& ex) {
        error = ex.what();
        return nullptr;
    }
    if (!withSocket) return e;
    HttpOptions http;
    http.host = "127.0.0.1";
    http.port = 0;
    http.threads = kThreads;
    e->server_ = std::make_unique<HttpServer>(*e->service_, http);
    if (!e->server_->Start(error)) return nullptr;
    // Read after Start, because with port 0 the system picks the number when the socket is bound.
    e->url_ = e->server_->url();
    return e;
}

}  // namespace leaderboard

namespace leaderboard {

std::pair<int, std::string> Embedded::Handle(const std::string& method, const std::string& target,
                                             const std::string& authorization, const std::string& body) {
    ServiceRequest r{method, target, authorization, body, {}};
    // "/top?name=score" becomes the path "/top" with name = score in the query; without a question
    // mark the target is the path as it stands.
    if (const auto q = target.find('?'); q != std::string::npos) {
        r.path = target.substr(0, q);
        httplib::Params params;
        httplib::detail::parse_query_text(target.substr(q + 1), params);
        for (auto& [k, v] : params) r.query.emplace(k, v);
    }
    ServiceReply reply = service_->Handle(r);
    // The replace handler puts a substitute character for invalid UTF-8, where dump would
    // otherwise throw.
    return {reply.status, reply.body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)};
}

}  // namespace leaderboard
