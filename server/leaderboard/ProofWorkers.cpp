/*
 * Runs threads that take score proofs from the queue one at a time, have the recording replayed,
 * and turn the verdict into a stored score, a refusal or another try. Loop calls WorkOne again and
 * again while there is work, then sleeps until Wake raises wakes_, the idle time passes or Stop is
 * called. WorkOne takes a job under a lease in its worker's name and hands it back through Finish
 * or Retry. The threads share stop_, started_ and wakes_ under mutex_, which Loop releases while a
 * job is worked on.
 */
#include "leaderboard/ProofWorkers.hpp"

#include <unistd.h>

#include <cstdio>

#include <fmt/format.h>

namespace leaderboard {

namespace {

constexpr std::chrono::minutes kPruneEvery{10};
constexpr std::int64_t kOutcomesKeptMs = 24 * 3600 * 1000;  // a player may read his outcome for a day

// Wall-clock time, since it is compared with times kept in the queue; durations in this code use
// steady_clock, which a clock change does not move.
std::int64_t SystemMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

ProofOutcome Refusal(const ProofJob& job, int status, std::string code, std::string message) {
    return {ProofState::Refused, job.statistic, job.value, status, std::move(code), std::move(message)};
}

}  // namespace

ProofWorkers::ProofWorkers(ProofQueue& queue, LeaderboardStore& store, ReplayVerifier& verifier, Options options)
    : queue_(queue), store_(store), verifier_(verifier), options_(std::move(options)) {
    if (!options_.clock) options_.clock = SystemMs;
    // Last, after the clock is set: the new threads call Now() at once.
    if (!options_.startOnWake) Start();
}

ProofWorkers::~ProofWorkers() { Stop(); }

std::int64_t ProofWorkers::Now() const { return options_.clock(); }

std::string ProofWorkers::ProcessName() {
    // Zeroed, and filled to one byte less than its size, so the name stays terminated even when
    // gethostname cuts it.
    char host[256] = {};
    if (::gethostname(host, sizeof host - 1) != 0) std::snprintf(host, sizeof host, "unknown");
    return fmt::format("{}:{}", host, ::getpid());
}

void ProofWorkers::Start() {
    // Under the lock.
    started_ = true;
    // Threads started from Wake block on mutex_ in Loop until Wake lets go of it. A workers option
    // of 0 or less still gives one thread.
    for (int i = 0; i < std::max(1, options_.workers); ++i) threads_.emplace_back([this, i] { Loop(i); });
}

void ProofWorkers::Wake() {
    {
        std::lock_guard lock(mutex_);
        // After a stop no thread may be added, as Stop walks threads_ without the lock.
        if (stop_) return;
        ++wakes_;
        if (!started_) Start();
    }
    wake_.notify_one();
}

void ProofWorkers::Stop() {
    {
        std::lock_guard lock(mutex_);
        if (stop_) return;
        // Set before the verifier is interrupted, so that WorkOne, seeing a check cut short, finds
        // stop_ true and returns the job without counting a try. A second call returns above, so
        // the threads are joined once.
        stop_ = true;
    }
    wake_.notify_all();
    verifier_.Interrupt();  // checks under way end now; their jobs go back
    // Joined without the lock, which each Loop needs to see stop_ and leave.
    for (auto& t : threads_) t.join();
}

void ProofWorkers::Loop(int index) {
    const std::string worker = fmt::format("{}/{}", options_.name, index);
    std::unique_lock lock(mutex_);
    while (!stop_) {
        lock.unlock();
        bool worked = false;
        try {
            worked = WorkOne(worker);
            // Worker 0 alone prunes, so lastPrune_ needs no lock. It is set before the call: a
            // Prune that throws is tried again after ten minutes, not at the next turn.
            if (index == 0 && std::chrono::steady_clock::now() - lastPrune_ > kPruneEvery) {
                lastPrune_ = std::chrono::steady_clock::now();
                queue_.Prune(Now() - kOutcomesKeptMs);
            }
        } catch (const std::exception&) {
            // The database is away: the jobs wait there, and this worker looks again in a while.
        }
        lock.lock();
        // After a job it looks for the next at once; it sleeps when there was none or when WorkOne
        // threw.
        if (worked) continue;
        const std::uint64_t seen = wakes_;
        // Comparing the counter lets a spurious wake-up go back to sleep, while the timeout finds
        // jobs that other processes queued without calling Wake here.
        wake_.wait_for(lock, options_.idle, [&] { return stop_ || wakes_ != seen; });
    }
}

bool ProofWorkers::WorkOne(const std::string& worker) {
    std::optional<ProofJob> taken = queue_.Take(worker, Now(), options_.lease.count());
    if (!taken) return false;
    ProofJob& job = *taken;
    const auto started = std::chrono::steady_clock::now();
    auto say = [&](std::string_view what) {
        if (!options_.log) return;
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        options_.log(fmt::format("proof {} ({} {}, try {}): {} ({:.0f} ms)", job.id, job.statistic, job.value, job.tries,
                                 what, ms));
    };
    auto finish = [&](const ProofOutcome& o) {
        (o.state == ProofState::Verified ? counters_.verified : counters_.refused)++;
        // False when the lease ran out during the check and the job is no longer this worker's;
        // that is logged and not treated as an error.
        const bool mine = queue_.Finish(job, worker, o, Now());
        say(!mine ? "done, but its lease had passed to another worker"
                  : o.state == ProofState::Verified ? "verified" : "refused, " + o.code + ": " + o.message);
        return true;
    };
    auto retry = [&](const std::string& why) {
        ++counters_.retried;
        queue_.Retry(job, worker, why);
        say("to be tried again: " + why);
        return true;
    };
    // A recording that cannot be checked, however often it is tried: refused for good.
    auto giveUp = [&](int tries, std::string last) {
        // Final dots are cut because the reason lands inside a sentence: "It crashed." becomes
        // "(the last: It crashed)." with one dot at the end.
        ++counters_.givenUp;
        while (!last.empty() && last.back() == '.') last.pop_back();
        return finish(Refusal(job, 422, "replay_failed",
                              fmt::format("The recording could not be checked: its check failed {} times{}.", tries,
                                          last.empty() ? std::string() : " (the last: " + last + ")")));
    };
    // Workers died holding it (its lease ran out) as often as it may be tried.
    if (job.tries > options_.tries)
        return giveUp(options_.tries, job.lastFailure.empty() ? "its worker stopped before it was done" : job.lastFailure);
    auto stopping = [this] {
        std::lock_guard lock(mutex_);
        return stop_;
    };
    if (stopping()) {  // taken as the workers were told to stop: back, untried
        queue_.Retry(job, worker, "", /*countTry=*/false);
        return true;
    }
    // Blocks until the verdict, and the lease has to outlast it: by default 60 s against the
    // verifier's wait of 30 s. The recording is copied, so the job stays whole for Finish or
    // Retry.
    ReplayVerdict verdict = verifier_.Verify(job.recording, job.value);
    ++counters_.checks;
    const auto took = std::chrono::steady_clock::now() - started;
    counters_.checkMicros += std::chrono::duration_cast<std::chrono::microseconds>(took).count();
    if (options_.metrics) {
        // In the order of ReplayVerdict::Kind, whose number is the index; a new or moved kind must
        // be matched here.
        static constexpr const char* kVerdicts[] = {"replayed", "refused", "busy", "failed"};
        options_.metrics->Check(kVerdicts[static_cast<int>(verdict.kind)], std::chrono::duration<double>(took).count());
    }
    switch (verdict.kind) {
        case ReplayVerdict::Kind::Replayed:
            if (verdict.score != job.value)
                return finish(Refusal(job, 422, "replay_mismatch",
                                      fmt::format("the replay ends with {}, not {}{}", verdict.score, job.value,
                                                  verdict.driftSecond > 0
                                                      ? fmt::format(" (it left the recorded run by second {} of play)",
                                                                    verdict.driftSecond)
                                                      : std::string())));
            // A store failure is retried without looking at the count here; the test before the
            // check gives the job up once its tries pass the limit.
            try {
                KeptStatistic held;
                if (!store_.SetStatistic(job.playerId, job.statistic, job.value, /*verified=*/true, &held))
                    return finish(Refusal(job, 404, "account_not_found", "The player of this score is no longer there."));
                // With 900 proved and 1200 (verified) held, the job still ends Verified, but with
                // code "not_taken" and a message, which the service reads as the score not being
                // taken.
                if (held.value != job.value || !held.verified)  // a better proved value stays
                    return finish({ProofState::Verified, job.statistic, job.value, 0, "not_taken",
                                   fmt::format("The leaderboard keeps the best: {} stays at {}{}, not {}.", job.statistic,
                                               held.value, held.verified ? " (verified)" : "", job.value)});
            } catch (const StoreError& e) {
                return retry(e.what());
            }
            return finish({ProofState::Verified, job.statistic, job.value, 0, "", ""});
        case ReplayVerdict::Kind::Refused:
            return finish(Refusal(job, 422, "replay_refused", "The recording proves nothing: " + verdict.reason + "."));
        case ReplayVerdict::Kind::Busy:  // no checker free: not a try
            queue_.Retry(job, worker, "", /*countTry=*/false);
            return true;
        case ReplayVerdict::Kind::Failed:
            // A check cut short by Stop also comes back as Failed; stop_ tells it from a real
            // crash, so the job loses no try.
            if (stopping()) {
                queue_.Retry(job, worker, "", /*countTry=*/false);
                return true;
            }
            // With the default of 3, failures on tries 1 and 2 go back to the queue and the one on
            // try 3 refuses the job.
            if (job.tries >= options_.tries) return giveUp(job.tries, verdict.reason);
            return retry(verdict.reason);
    }
    return true;
}

}  // namespace leaderboard
