// lifeguard-leaderboard: the game's online leaderboard as a program of its own.
#include <csignal>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <pthread.h>
#include <unistd.h>

#include <CLI/CLI.hpp>

#include "content/GameVersion.hpp"
#include "leaderboard/HttpServer.hpp"
#include "leaderboard/OpenStore.hpp"
#include "leaderboard/ProofQueue.hpp"
#include "leaderboard/ProofWorkers.hpp"
#include "leaderboard/ReplayVerifier.hpp"
#include "leaderboard/Secret.hpp"
#include "leaderboard/Service.hpp"
#include "platform/OptionChecks.hpp"

namespace {

// "ADDR:PORT" (an IPv6 address in brackets); false when it is not one.
bool SplitListen(const std::string& listen, std::string& host, int& port) {
    // The last colon is the one before the port, whatever colons a bracketed IPv6 address holds:
    // "[::1]:8080" gives "[::1]" and "8080".
    const auto colon = listen.rfind(':');
    if (colon == std::string::npos || colon + 1 == listen.size()) return false;
    host = listen.substr(0, colon);
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    if (host.empty()) return false;
    try {
        std::size_t used = 0;
        // stoi stops quietly at the first character that is no digit, so `used` must cover all the
        // text after the colon: "80x" uses 2 of 3 and is refused. Text with no number, or one too
        // large for an int, throws and ends as false. By then host may already be changed, so the
        // caller must not use it after a false.
        port = std::stoi(listen.substr(colon + 1), &used);
        return used == listen.size() - colon - 1 && port >= 0 && port <= 65535;
    } catch (const std::exception&) {
        return false;
    }
}

// The option's text checked, and rewritten in plain decimal, before CLI11 converts it.
CLI::Validator Checked(engine::OptionCheck check) { return CLI::Validator(std::move(check), ""); }

}  // namespace

// Reads and checks the options, opens the store and the proof queue, sets up the workers and the
// server, then sleeps until a signal. The exit code is 2 for a mistake in the set-up, 1 when the
// database or the server cannot be started, and 0 after a stop.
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
    // capture_default_str takes the value the variable has at that moment for the help text, so
    // each variable must hold its default before its option is added. This option has no
    // validator: SplitListen checks it after the parse.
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
    // Held in hours for the option and turned into the service's seconds once the parse is done;
    // the ticket hours, upload MiB and run minutes below go the same way.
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
    // Gathered as plain text here and parsed one by one after the options, so that a bad entry
    // gets the reason Add gives.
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
    // The default comes from HttpOptions, in bytes: shifting by 20 makes it whole MiB (67108864
    // would show as 64). The value is shifted back after the parse, so this variable is the one
    // that counts.
    int uploadMemoryMb = static_cast<int>(http.uploadMemoryBytes >> 20);
    cli.add_option("--upload-memory-mb", uploadMemoryMb,
                   "MiB of request bodies held at once; an upload beyond it is told to try again (503)")
        ->capture_default_str()
        ->transform(Checked(engine::WholeNumber(16, 1 << 20)));
    cli.add_flag("--quiet", quiet, "No line per request");
    leaderboard::ReplayVerifier::Options replays;
    // Set before the option is added, so --help shows the path that will be used when --verifier
    // is not given.
    replays.program = leaderboard::ReplayVerifier::Beside(leaderboard::ReplayVerifier::kProgram);
    cli.add_option("--verifier", replays.program, "The program that replays a best score's recording (lifeguard-verify)")
        ->capture_default_str();
    // -1 means "not given". The validator takes 0 to 256, so nobody can type it, and an explicit 0
    // stays distinct from the default, which depends on the database and is worked out further
    // down.
    int replayWorkers = -1;
    cli.add_option("--replay-workers", replayWorkers,
                   "Checks run in this process at once (default: one per core with a SQLite file; none with "
                   "PostgreSQL, whose checks lifeguard-verify-worker does; 0: none)")
        ->transform(Checked(engine::WholeNumber(0, 256)));
    std::int64_t replayQueue = 10000;
    cli.add_option("--replay-queue", replayQueue, "Scores that may wait for their check in all; more are told the leaderboard is busy")
        ->capture_default_str()
        ->transform(Checked(engine::WholeNumber(1, 10000000)));
    cli.add_option("--pending-per-player", service.proofLimits.perPlayer,
                   "Scores one player may have waiting for their check; more are told to wait")
        ->capture_default_str()
        ->transform(Checked(engine::WholeNumber(1, 1000)));
    double outsideTopWait = 60;
    cli.add_option("--outside-top-wait", outsideTopWait,
                   "Seconds longer a score that would not enter the top ten may wait behind those that would")
        ->capture_default_str()
        ->transform(Checked(engine::RealNumber(0, 86400)));
    int leaseSeconds = 60, tries = 3;
    cli.add_option("--lease-seconds", leaseSeconds, "Seconds a check holds its score before another worker may take it")
        ->capture_default_str()
        ->transform(Checked(engine::WholeNumber(2, 86400)));
    cli.add_option("--tries", tries, "Checks a score gets when its checker keeps failing, before it is refused")
        ->capture_default_str()
        ->transform(Checked(engine::WholeNumber(1, 100)));
    double replaySeconds = 20;
    cli.add_option("--replay-seconds", replaySeconds, "Wall-clock seconds one replay may take")
        ->capture_default_str()
        ->transform(Checked(engine::RealNumber(0.1, 3600)));
    bool trust = false;
    cli.add_flag("--trust-scores", trust,
                 "Store scores as sent, without replaying their runs (not marked verified): for tests and closed set-ups");
    int longestRunMinutes = 120;
    cli.add_option("--longest-run-minutes", longestRunMinutes, "Recordings longer than this are refused unplayed")
        ->capture_default_str()
        ->transform(Checked(engine::WholeNumber(1, 24 * 60)));
    // Success must be caught first: it derives from ParseError, and the second handler would turn
    // --help and --version into errors with exit code 2.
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
    // Widened before the shift: the largest value allowed, 1 << 20 MiB, is 2^40 bytes, far beyond
    // an int.
    http.uploadMemoryBytes = static_cast<std::size_t>(uploadMemoryMb) << 20;
    // Fractions of an hour are allowed, so the product is made as a double and then cut to whole
    // seconds: 0.5 hours is 1800.
    service.ticketLifetimeSeconds = static_cast<std::int64_t>(ticketHours * 3600);
    if (!SplitListen(listen, http.host, http.port)) {
        std::cerr << "lifeguard-leaderboard: --listen wants ADDR:PORT, as 127.0.0.1:8080, not '" << listen << "'\n";
        return 2;
    }
    // Shared by the steps below that report failure by a return value: the proxies, the origins,
    // the secret and the server's start each fill it, and main prints it and leaves.
    std::string error;
    // The first bad entry ends the program. Skipping it instead would leave a proxy untrusted, and
    // all the clients behind it would then count as the one address of that proxy.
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
        // emplace makes the WebRoot even for a bad folder, since its constructor reports nothing;
        // valid() tells the two apart. Without the option webRoot stays empty, and the line
        // printed at the start names no page.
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
    // Checked at the start, so that a wrong path shows now and not at the first score. With
    // --trust-scores nothing is replayed and the program need not exist.
    if (!trust && ::access(replays.program.c_str(), X_OK) != 0) {
        std::cerr << "lifeguard-leaderboard: no replay verifier at " << replays.program.string()
                  << "; give its path with --verifier\n";
        return 2;
    }
    // Equal values are refused too: a replay that used its whole time would end just as its lease
    // ran out. The defaults, 60 and 20, leave 40 seconds to spare.
    if (leaseSeconds <= replaySeconds) {
        std::cerr << "lifeguard-leaderboard: --lease-seconds must be longer than --replay-seconds (" << replaySeconds
                  << "), or a check under way would be taken by another worker\n";
        return 2;
    }
    if (trust) std::cerr << "lifeguard-leaderboard: --trust-scores: scores are stored as sent, unproved\n";
    // Turned to milliseconds before the cast, so fractions survive: 0.5 seconds becomes 500, where
    // a cast to whole seconds would give 0.
    replays.timeLimit = std::chrono::milliseconds(static_cast<long long>(replaySeconds * 1000));
    replays.wait = std::chrono::hours(24);  // the queue is the database's; a worker waits for its own checker only
    service.gameVersion = content::kGameVersion;
    service.longestRunSeconds = static_cast<std::int64_t>(longestRunMinutes) * 60;
    service.proofLimits.total = replayQueue;
    service.outsideTopWaitMs = static_cast<std::int64_t>(outsideTopWait * 1000);
    // The order of these locals matters from here on: they are destroyed in reverse, so the server
    // goes before the service, the workers before the verifier, and the queue and store they refer
    // to go last.
    std::unique_ptr<leaderboard::LeaderboardStore> store;
    std::unique_ptr<leaderboard::ProofQueue> queue;
    try {
        store = leaderboard::OpenStore(db, storeOptions);
        // With --trust-scores the queue stays null, and the code below takes that as the sign that
        // no checks are made: no workers, no queue gauges and no proofs for the service.
        if (!trust) queue = leaderboard::OpenProofQueue(db);
    } catch (const std::exception& e) {
        std::cerr << "lifeguard-leaderboard: " << e.what() << "\n";
        return 1;
    }
    leaderboard::Metrics metrics;
    service.metrics = &metrics;
    const bool postgres = leaderboard::IsPostgresUrl(db);
    // The default can be settled now that the kind of database is known. hardware_concurrency may
    // return 0 when it cannot tell, so at least one worker is taken.
    if (replayWorkers < 0) replayWorkers = postgres ? 0 : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // lifeguard-verify-worker accepts nothing but a PostgreSQL URL, so with a SQLite file and no
    // workers here the scores would wait for ever.
    if (!trust && !postgres && replayWorkers == 0) {
        std::cerr << "lifeguard-leaderboard: with a SQLite file the checks run in this process: --replay-workers "
                     "must be at least 1\n";
        return 2;
    }
    std::unique_ptr<leaderboard::ReplayVerifier> verifier;
    std::unique_ptr<leaderboard::ProofWorkers> workers;
    // Both conditions are needed: the queue is null when scores are trusted, and the count is 0 by
    // default with PostgreSQL. If either fails, verifier and workers stay null.
    if (queue && replayWorkers > 0) {
        // The verifier and the workers get the same count, so that a worker need not wait for a
        // checker another one is using.
        replays.workers = replayWorkers;
        verifier = std::make_unique<leaderboard::ReplayVerifier>(replays);
        leaderboard::ProofWorkers::Options w;
        w.workers = replayWorkers;
        w.lease = std::chrono::seconds(leaseSeconds);
        w.tries = tries;
        w.name = leaderboard::ProofWorkers::ProcessName();
        w.metrics = &metrics;
        workers = std::make_unique<leaderboard::ProofWorkers>(*queue, *store, *verifier, w);
        // The hook holds a plain pointer, so the workers must outlive the service that calls it.
        // Without workers in this process it is left unset.
        service.proofQueued = [w = workers.get()] { w->Wake(); };
    }
    // Lent, not given: the unique_ptr above keeps the queue, and the service sees null when scores
    // are trusted.
    service.proofs = queue.get();
    if (queue) {
        leaderboard::ProofQueue* q = queue.get();
        service.queueAnswers = [q](std::string& why) {
            try {
                // The depth itself is thrown away. The call is made to see whether the database
                // answers: an exception becomes false, with its text as the reason.
                q->Depth();
                return true;
            } catch (const std::exception& e) {
                why = e.what();
                return false;
            }
        };
        // Each gauge asks the queue for its depth by itself, so the two numbers may come from
        // slightly different moments and need not add up.
        metrics.Gauge("lifeguard_proofs_queued", "Scores waiting for their check", [q] { return static_cast<double>(q->Depth().queued); });
        metrics.Gauge("lifeguard_proofs_checking", "Scores being checked", [q] { return static_cast<double>(q->Depth().running); });
    }
    if (workers) {
        // A reference into the workers, held by both gauges below: the workers object must not be
        // replaced or freed while the metrics can still be read.
        const auto& c = workers->counters();
        metrics.Gauge("lifeguard_proofs_retried", "Checks that failed and were given back to be tried again",
                      [&c] { return static_cast<double>(c.retried.load()); });
        metrics.Gauge("lifeguard_proofs_given_up", "Scores refused after their tries, their checks always failing",
                      [&c] { return static_cast<double>(c.givenUp.load()); });
    }
    // The limits, metrics and hooks in `service` are all filled in by this point; anything new for
    // the service belongs above this line.
    leaderboard::LeaderboardService svc(*store, leaderboard::TokenSigner(*secret), service);
    // TokenSigner takes its string by value and so has a copy of its own. This one is no longer
    // needed and is overwritten at its full length; done any earlier, the signer would get zeros
    // for its key.
    secret->assign(secret->size(), '\0');
    // With --quiet the hook stays empty and no request is written out.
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
    // Printed after Start has succeeded, so a script may take this line as the sign that the
    // server is up, and read from it the URL. endl flushes it, or it could sit in the buffer when
    // the output goes to a pipe or a file.
    std::cout << "lifeguard-leaderboard: serving on " << server.url() << " (database " << db << ", schema version "
              << store->schemaVersion() << ", "
              << (trust ? std::string("trusting scores")
                        : "verifying game version " + service.gameVersion +
                              (workers ? " with " + std::to_string(replayWorkers) + " x " + replays.program.string()
                                       : std::string(" with lifeguard-verify-worker")))
              << (http.webRoot ? ", the page from " + http.webRoot->folder().string() : std::string()) << ")"
              << std::endl;
    int signal = 0;
    // Once sigwait returns, what follows is ordinary code and not a signal handler, so it may
    // print, lock and join threads.
    sigwait(&stop, &signal);
    std::cout << "lifeguard-leaderboard: stopping" << std::endl;
    // The server stops first: its requests can reach the workers through the hook, so the workers
    // are stopped when no request is left to wake them.
    server.Stop();
    if (workers) workers->Stop();
    return 0;
}
