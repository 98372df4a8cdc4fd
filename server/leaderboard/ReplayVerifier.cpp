/*
 * Checks recordings on a fixed set of threads, each owning one checker process, and gives callers
 * a blocking Verify. Verify puts a Job with a promise and a deadline in jobs_ and waits on its
 * future; Work takes it, runs it outside the lock and sets the verdict. mutex_ guards jobs_, stop_
 * and checkers_. Interrupt empties the queue and cuts running checks short; the destructor stops
 * first and joins afterwards.
 */
#include "leaderboard/ReplayVerifier.hpp"

#include <unistd.h>

#include <algorithm>

#include "leaderboard/CheckerProcess.hpp"

namespace leaderboard {

ReplayVerifier::ReplayVerifier(Options options) : options_(std::move(options)) {
    int n = options_.workers > 0 ? options_.workers : static_cast<int>(std::thread::hardware_concurrency());
    // hardware_concurrency may return 0 when it cannot tell, and with no thread Verify would wait
    // forever.
    n = std::max(n, 1);
    for (int i = 0; i < n; ++i) workers_.emplace_back([this] { Work(); });
}

ReplayVerifier::~ReplayVerifier() {
    Stop();
    for (auto& t : workers_) t.join();
}

void ReplayVerifier::Stop() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    Interrupt();
}

void ReplayVerifier::Interrupt() {
    std::deque<Job> dropped;
    {
        std::lock_guard lock(mutex_);
        dropped.swap(jobs_);
        // These pointers are good under the lock: Work takes its own out before its checker is
        // destroyed.
        for (CheckerProcess* c : checkers_) c->Interrupt();
    }
    wake_.notify_all();
    for (Job& j : dropped) j.verdict.set_value({ReplayVerdict::Kind::Busy, 0, "The check was called off."});
}

std::filesystem::path ReplayVerifier::Beside(const std::string& name) {
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return name;
    // Installed side by side, or in games/ beside the service's bin/ (Debian); in a
    // build tree, the service and the tests sit one folder down.
    const auto up = self.parent_path().parent_path();
    for (const auto& dir : {self.parent_path(), up, up / "games", up / "bin"})
        if (auto candidate = dir / name; ::access(candidate.c_str(), X_OK) == 0) return candidate;
    return self.parent_path() / name;
}

ReplayVerdict ReplayVerifier::Verify(std::string recording, std::optional<int> best) {
    std::future<ReplayVerdict> verdict;
    {
        std::lock_guard lock(mutex_);
        if (stop_) return {ReplayVerdict::Kind::Busy, 0, "The leaderboard is shutting down."};
        if (jobs_.size() >= options_.queue)
            return {ReplayVerdict::Kind::Busy, 0,
                    "The leaderboard is checking many scores at once; send yours again in a moment."};
        Job job{std::move(recording), best, std::chrono::steady_clock::now() + options_.wait, {}};
        verdict = job.verdict.get_future();
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
    return verdict.get();  // every job is answered: run, dropped, or at shut-down
}

void ReplayVerifier::Work() {
    CheckerProcess checker(options_.program, CpuSeconds());
    std::unique_lock lock(mutex_);
    checkers_.push_back(&checker);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
        if (stop_) {
            std::erase(checkers_, &checker);
            return;
        }
        // Moved out of jobs_ under the lock, so Interrupt cannot answer it as well; a promise set
        // twice throws.
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        lock.unlock();
        const auto now = std::chrono::steady_clock::now();
        // The time in the queue counts: after 25 s of a 30 s wait, the check gets 5 s, not the
        // full 20 s.
        if (now >= job.deadline)
            job.verdict.set_value({ReplayVerdict::Kind::Busy, 0,
                                   "The leaderboard is checking many scores at once; send yours again in a moment."});
        else
            job.verdict.set_value(
                checker.Check(job.recording, job.best, std::min(job.deadline, now + options_.timeLimit), options_.timeLimit));
        lock.lock();
    }
}

// The CPU a replay may take: its wall-clock limit, and a second for the start.
long ReplayVerifier::CpuSeconds() const {
    // The cast drops fractions: 20000 ms gives 21, 1500 ms gives 2.
    return std::chrono::duration_cast<std::chrono::seconds>(options_.timeLimit).count() + 1;
}

}  // namespace leaderboard
