// lifeguard-verify-worker: checks the scores waiting in the leaderboard's
// PostgreSQL queue, on any machine beside the API servers.
#include <pthread.h>
#include <unistd.h>

#include <csignal>
#include <iostream>
#include <memory>
#include <string>
#include <thread>

#include <CLI/CLI.hpp>

#include "leaderboard/OpenStore.hpp"
#include "leaderboard/ProofQueue.hpp"
#include "leaderboard/ProofWorkers.hpp"
#include "leaderboard/ReplayVerifier.hpp"
#include "platform/OptionChecks.hpp"

namespace {

// The options use this with transform, not check, because the check may rewrite the text and CLI11
// must convert the rewritten form.
CLI::Validator Checked(engine::OptionCheck check) { return CLI::Validator(std::move(check), ""); }

}  // namespace

// Checks the options, opens the same store and queue as the servers, then lets the workers run
// until a signal comes. Exit codes follow the service: 2 for a mistake in the set-up, 1 when the
// database cannot be opened, 0 after a stop.
int main(int argc, char** argv) {
    std::string db;
    leaderboard::ReplayVerifier::Options replays;
    replays.program = leaderboard::ReplayVerifier::Beside(leaderboard::ReplayVerifier::kProgram);
    leaderboard::ProofWorkers::Options w;
    int leaseSeconds = 60;
    double replaySeconds = 20;
    bool quiet = false;
    CLI::App cli{"Checks the best scores waiting in the lifeguard leaderboard's PostgreSQL queue: each one's\n"
                 "recording is replayed by warm checkers (lifeguard-verify --serve) and its verdict stored.\n"
                 "Run any number of these, on any machines, beside the API servers (lifeguard-leaderboard).",
                 "lifeguard-verify-worker"};
    cli.add_option("--db", db, "The leaderboard's PostgreSQL URL, postgresql://USER@HOST:PORT/DATABASE "
                               "(a password goes in PGPASSWORD or ~/.pgpass, not here)")
        ->required()
        ->transform(Checked(engine::NotEmptyText()));
    cli.add_option("--verifier", replays.program, "The program that replays a recording (lifeguard-verify)")
        ->capture_default_str();
    // Unlike --replay-workers of the service, 0 here does not mean none: it is replaced below by
    // the number of cores.
    cli.add_option("--workers", w.workers, "Checks run at once (0: one per core)")->capture_default_str()->transform(Checked(engine::WholeNumber(0, 256)));
    cli.add_option("--lease-seconds", leaseSeconds, "Seconds a check holds its score before another worker may take it")
        ->capture_default_str()
        ->transform(Checked(engine::WholeNumber(2, 86400)));
    cli.add_option("--tries", w.tries, "Checks a score gets when its checker keeps failing, before it is refused")
        ->capture_default_str()
        ->transform(Checked(engine::WholeNumber(1, 100)));
    cli.add_option("--replay-seconds", replaySeconds, "Wall-clock seconds one replay may take")
        ->capture_default_str()
        ->transform(Checked(engine::RealNumber(0.1, 3600)));
    cli.add_flag("--quiet", quiet, "No line per score checked");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::Success& e) {  // --help
        // Listed before ParseError, its base class, which would otherwise catch --help as a
        // mistake.
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        std::cerr << "lifeguard-verify-worker: " << e.what()
                  << "\nRun 'lifeguard-verify-worker --help' for the options.\n";
        return 2;
    }
    // A SQLite file is refused even if it exists: the service insists on workers of its own there,
    // so there is nothing for this program to do.
    if (!leaderboard::IsPostgresUrl(db)) {
        std::cerr << "lifeguard-verify-worker: --db wants the leaderboard's PostgreSQL URL (postgresql://...); "
                     "with a SQLite file the service checks its scores itself\n";
        return 2;
    }
    if (::access(replays.program.c_str(), X_OK) != 0) {
        std::cerr << "lifeguard-verify-worker: no replay verifier at " << replays.program.string()
                  << "; give its path with --verifier\n";
        return 2;
    }
    // A lease must outlast the longest replay, or a second worker could take a score still being
    // checked. This matters most here, where workers on several machines share one queue; give
    // them all fitting values.
    if (leaseSeconds <= replaySeconds) {
        std::cerr << "lifeguard-verify-worker: --lease-seconds must be longer than --replay-seconds (" << replaySeconds
                  << "), or a check under way would be taken by another worker\n";
        return 2;
    }
    // Settled before the count is copied to the verifier on the next line, or the verifier would
    // be given 0. hardware_concurrency itself may return 0, hence the 1.
    if (w.workers == 0) w.workers = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    replays.workers = w.workers;
    replays.timeLimit = std::chrono::milliseconds(static_cast<long long>(replaySeconds * 1000));
    // As good as no limit: a replay may take at most 3600 seconds, and there are as many checkers
    // as workers.
    replays.wait = std::chrono::hours(24);
    w.lease = std::chrono::seconds(leaseSeconds);
    w.name = leaderboard::ProofWorkers::ProcessName();
    if (!quiet) w.log = [](std::string_view line) { std::cerr << line << '\n'; };

    std::unique_ptr<leaderboard::LeaderboardStore> store;
    std::unique_ptr<leaderboard::ProofQueue> queue;
    try {
        // The store comes first, since it brings the schema up to date before the queue is opened
        // on the same database. Either failing throws, and the program ends with 1.
        store = leaderboard::OpenStore(db);  // makes or migrates the schema, as the servers do
        queue = leaderboard::OpenProofQueue(db);
    } catch (const std::exception& e) {
        std::cerr << "lifeguard-verify-worker: " << e.what() << "\n";
        return 1;
    }
    // Ctrl-C and SIGTERM are waited for, blocked before any thread starts.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGTERM);
    // The mask is inherited by threads made later, so this must stay above the verifier and the
    // workers. sigwait also needs the signals blocked: otherwise SIGTERM would end the process at
    // once, without Stop.
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);
    leaderboard::ReplayVerifier verifier(replays);
    // The workers refer to the queue, the store and the verifier, all declared earlier and so
    // destroyed later. Nothing here calls Wake, as the service does: scores are queued by other
    // processes.
    leaderboard::ProofWorkers workers(*queue, *store, verifier, w);
    std::cout << "lifeguard-verify-worker: " << w.workers << " checks at once with " << replays.program.string()
              << " (" << w.name << ")" << std::endl;
    int signal = 0;
    sigwait(&stop, &signal);
    std::cout << "lifeguard-verify-worker: stopping (checks under way go back to the queue)" << std::endl;
    // Called before the locals are destroyed, while everything the workers use still exists.
    workers.Stop();
    return 0;
}
