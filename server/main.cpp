// lifeguard-leaderboard: the game's online leaderboard as a program of its own.
#include <csignal>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <pthread.h>
#include <unistd.h>

#include <CLI/CLI.hpp>

#include "content/GameVersion.hpp"
#include "leaderboard/HttpServer.hpp"
#include "leaderboard/OpenStore.hpp"
#include "leaderboard/ReplayVerifier.hpp"
#include "leaderboard/Secret.hpp"
#include "leaderboard/Service.hpp"
#include "platform/OptionChecks.hpp"

namespace {

// "ADDR:PORT" (an IPv6 address in brackets); false when it is not one.
bool SplitListen(const std::string& listen, std::string& host, int& port) {
    const auto colon = listen.rfind(':');
    if (colon == std::string::npos || colon + 1 == listen.size()) return false;
    host = listen.substr(0, colon);
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    if (host.empty()) return false;
    try {
        std::size_t used = 0;
        port = std::stoi(listen.substr(colon + 1), &used);
        return used == listen.size() - colon - 1 && port >= 0 && port <= 65535;
    } catch (const std::exception&) {
        return false;
    }
}

// The option's text checked, and rewritten in plain decimal, before CLI11 converts it.
CLI::Validator Checked(engine::OptionCheck check) { return CLI::Validator(std::move(check), ""); }

}  // namespace

int main(int argc, char** argv) {
    std::string listen = "127.0.0.1:8080", db = "leaderboard.db", secretFile;
    leaderboard::ServiceOptions service;
    leaderboard::HttpOptions http;
    bool quiet = false;

    leaderboard::StoreOptions storeOptions;
    CLI::App cli{"The lifeguard game's online leaderboard: JSON over HTTP, stored in SQLite or PostgreSQL.\n"
                 "Several servers may share one PostgreSQL database (and the same secret) behind a load balancer.\n"
                 "The token secret (at least 32 bytes) comes from --secret-file or the environment variable " +
                     std::string(leaderboard::kSecretVariable) + ", never from the command line.",
                 "lifeguard-leaderboard"};
    cli.set_version_flag("--version", std::string("lifeguard-leaderboard ") + content::kGameVersion,
                         "Print the version and exit");
    cli.add_option("--listen", listen, "Address and port to serve on, ADDR:PORT (port 0: any free one)")
        ->capture_default_str();
    cli.add_option("--db", db,
                   "SQLite database file (created when missing), or a PostgreSQL URL, "
                   "postgresql://USER@HOST:PORT/DATABASE (a password goes in PGPASSWORD or ~/.pgpass, not here)")
        ->capture_default_str()
        ->transform(Checked(engine::NotEmptyText()));
    cli.add_option("--db-connections", storeOptions.postgresConnections, "PostgreSQL connections this server may open")
        ->capture_default_str()
        ->transform(Checked(engine::WholeNumber(1, 1000)));
    cli.add_option("--secret-file", secretFile, "File holding the token secret")
        ->transform(Checked(engine::NotEmptyText()));
    int tokenHours = 24;
    cli.add_option("--token-hours", tokenHours, "Hours a session token stays valid")
        ->capture_default_str()
        ->transform(Checked(engine::WholeNumber(1, 24 * 365)));
    double ticketHours = 12;
    cli.add_option("--ticket-hours", ticketHours, "Hours a run ticket stays good (a session that outlives it goes offline)")
        ->capture_default_str()
        ->transform(Checked(engine::RealNumber(0.01, 24.0 * 30)));
    cli.add_option("--tickets-per-hour", service.ticketsPerHour, "Run tickets a player may have an hour")
        ->capture_default_str()
        ->transform(Checked(engine::RealNumber(0.01, 100000)));
    cli.add_option("--ticket-burst", service.ticketBurst, "Run tickets a player may have at once before that rate applies")
        ->capture_default_str()
        ->transform(Checked(engine::RealNumber(1, 100000)));
    cli.add_option("--threads", http.threads, "Requests handled at once")->capture_default_str()->transform(Checked(engine::WholeNumber(1, 4096)));
    cli.add_option("--rate", http.ratePerSecond, "Requests a second each client address may make to one operation (0: no limit)")
        ->capture_default_str()
        ->transform(Checked(engine::RealNumber(0, 1e6)));
    cli.add_option("--burst", http.rateBurst, "Requests a client may make at once before --rate applies")
        ->capture_default_str()
        ->transform(Checked(engine::RealNumber(1, 1e6)));
    std::vector<std::string> proxies;
    cli.add_option("--trusted-proxy", proxies,
                   "A load balancer (ADDR, or a network ADDR/BITS) whose X-Forwarded-For header names the client; "
                   "may be given again. From any other peer the header is ignored")
        ->type_name("ADDR[/BITS]");
    std::vector<std::string> origins;
    cli.add_option("--allow-origin", origins,
                   "A web page's origin, scheme://host[:port], whose scripts may call the service (CORS); may be "
                   "given again. None by default; the service's own origin always may")
        ->type_name("ORIGIN");
    std::string webRoot;
    cli.add_option("--web-root", webRoot, "A folder of the game's page to serve beside the service (GET and HEAD)")
        ->type_name("DIR");
    cli.add_option("--request-seconds", http.requestSeconds,
                   "Seconds a request's header and body may take to arrive whole (a large body gets more at 64 KiB/s); "
                   "slower ones are cut (408)")
        ->capture_default_str()
        ->transform(Checked(engine::RealNumber(0.5, 600)));
    cli.add_option("--connections-per-address", http.connectionsPerAddress,
                   "Connections one client address may hold open at once (0: no limit)")
        ->capture_default_str()
        ->transform(Checked(engine::WholeNumber(0, 100000)));
    int uploadMemoryMb = static_cast<int>(http.uploadMemoryBytes >> 20);
    cli.add_option("--upload-memory-mb", uploadMemoryMb,
                   "MiB of request bodies held at once; an upload beyond it is told to try again (503)")
        ->capture_default_str()
        ->transform(Checked(engine::WholeNumber(16, 1 << 20)));
    cli.add_flag("--quiet", quiet, "No line per request");
    leaderboard::ReplayVerifier::Options replays;
    replays.program = leaderboard::ReplayVerifier::Beside(leaderboard::ReplayVerifier::kProgram);
    cli.add_option("--verifier", replays.program, "The program that replays a best score's recording (lifeguard-verify)")
        ->capture_default_str();
    cli.add_option("--replay-workers", replays.workers, "Replays run at once (0: one per core)")
        ->capture_default_str()
        ->transform(Checked(engine::WholeNumber(0, 256)));
    cli.add_option("--replay-queue", replays.queue, "Replays that may wait; more are told the leaderboard is busy")
        ->capture_default_str()
        ->transform(Checked(engine::WholeNumber(1, 100000)));
    double replaySeconds = 20, waitSeconds = 30;
    cli.add_option("--replay-seconds", replaySeconds, "Wall-clock seconds one replay may take")
        ->capture_default_str()
        ->transform(Checked(engine::RealNumber(0.1, 3600)));
    cli.add_option("--replay-wait", waitSeconds, "Seconds an upload may wait for its replay in all")
        ->capture_default_str()
        ->transform(Checked(engine::RealNumber(0.1, 3600)));
    bool trust = false;
    cli.add_flag("--trust-scores", trust,
                 "Store scores as sent, without replaying their runs (not marked verified): for tests and closed set-ups");
    int longestRunMinutes = 120;
    cli.add_option("--longest-run-minutes", longestRunMinutes, "Recordings longer than this are refused unplayed")
        ->capture_default_str()
        ->transform(Checked(engine::WholeNumber(1, 24 * 60)));
    try {
        cli.parse(argc, argv);
    } catch (const CLI::Success& e) {  // --help
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        // Every mistake in the options is exit 2, as for --listen and the secret.
        std::cerr << "lifeguard-leaderboard: " << e.what() << "\nRun 'lifeguard-leaderboard --help' for the options.\n";
        return 2;
    }

    service.tokenLifetimeSeconds = static_cast<std::int64_t>(tokenHours) * 3600;
    http.uploadMemoryBytes = static_cast<std::size_t>(uploadMemoryMb) << 20;
    service.ticketLifetimeSeconds = static_cast<std::int64_t>(ticketHours * 3600);
    if (!SplitListen(listen, http.host, http.port)) {
        std::cerr << "lifeguard-leaderboard: --listen wants ADDR:PORT, as 127.0.0.1:8080, not '" << listen << "'\n";
        return 2;
    }
    std::string error;
    for (const std::string& p : proxies)
        if (!http.trustedProxies.Add(p, error)) {
            std::cerr << "lifeguard-leaderboard: --trusted-proxy " << error << "\n";
            return 2;
        }
    for (const std::string& o : origins)
        if (!http.allowOrigins.Add(o, error)) {
            std::cerr << "lifeguard-leaderboard: --allow-origin " << error << "\n";
            return 2;
        }
    if (!webRoot.empty()) {
        http.webRoot.emplace(webRoot);
        if (!http.webRoot->valid()) {
            std::cerr << "lifeguard-leaderboard: --web-root '" << webRoot << "' is not a folder\n";
            return 2;
        }
    }
    auto secret = leaderboard::LoadSecret(secretFile, error);
    if (!secret) {
        std::cerr << "lifeguard-leaderboard: " << error << "\n";
        return 2;
    }
    std::unique_ptr<leaderboard::ReplayVerifier> verifier;
    if (trust) {
        std::cerr << "lifeguard-leaderboard: --trust-scores: scores are stored as sent, unproved\n";
    } else if (::access(replays.program.c_str(), X_OK) != 0) {
        std::cerr << "lifeguard-leaderboard: no replay verifier at " << replays.program.string()
                  << "; give its path with --verifier\n";
        return 2;
    }
    replays.timeLimit = std::chrono::milliseconds(static_cast<long long>(replaySeconds * 1000));
    replays.wait = std::chrono::milliseconds(static_cast<long long>(waitSeconds * 1000));
    if (!trust) verifier = std::make_unique<leaderboard::ReplayVerifier>(replays);
    service.verifier = verifier.get();
    service.gameVersion = content::kGameVersion;
    service.longestRunSeconds = static_cast<std::int64_t>(longestRunMinutes) * 60;
    std::unique_ptr<leaderboard::LeaderboardStore> store;
    try {
        store = leaderboard::OpenStore(db, storeOptions);
    } catch (const std::exception& e) {
        std::cerr << "lifeguard-leaderboard: " << e.what() << "\n";
        return 1;
    }
    leaderboard::Metrics metrics;
    service.metrics = &metrics;
    leaderboard::LeaderboardService svc(*store, leaderboard::TokenSigner(*secret), service);
    secret->assign(secret->size(), '\0');
    if (!quiet) http.log = [](std::string_view line) { std::cerr << line << '\n'; };
    leaderboard::HttpServer server(svc, http);
    // Ctrl-C and SIGTERM are waited for, not caught: blocked before the server's
    // threads start (they inherit the mask), so none of them takes the signal and
    // one that comes at any moment from here on is seen.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);
    if (!server.Start(error)) {
        std::cerr << "lifeguard-leaderboard: " << error << "\n";
        return 1;
    }
    std::cout << "lifeguard-leaderboard: serving on " << server.url() << " (database " << db << ", schema version "
              << store->schemaVersion() << ", "
              << (verifier ? "verifying game version " + service.gameVersion + " with " + replays.program.string()
                           : std::string("trusting scores"))
              << (http.webRoot ? ", the page from " + http.webRoot->folder().string() : std::string()) << ")"
              << std::endl;
    int signal = 0;
    sigwait(&stop, &signal);
    std::cout << "lifeguard-leaderboard: stopping" << std::endl;
    server.Stop();
    return 0;
}
