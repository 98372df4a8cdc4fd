#include "leaderboard/ReplayVerifier.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace leaderboard {

namespace {

constexpr std::size_t kMaxAnswerBytes = 64 * 1024;  // the child's one line, with room to spare

void CloseIf(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

}  // namespace

ReplayVerifier::ReplayVerifier(Options options) : options_(std::move(options)) {
    // A child that dies before reading all of its recording must not take this process with it.
    ::signal(SIGPIPE, SIG_IGN);
    int n = options_.workers > 0 ? options_.workers : static_cast<int>(std::thread::hardware_concurrency());
    n = std::max(n, 1);
    for (int i = 0; i < n; ++i) workers_.emplace_back([this] { Work(); });
}

ReplayVerifier::~ReplayVerifier() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    for (auto& t : workers_) t.join();
    for (Job& j : jobs_) j.verdict.set_value({ReplayVerdict::Kind::Busy, 0, "The leaderboard is shutting down."});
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

ReplayVerdict ReplayVerifier::Verify(std::string recording) {
    std::future<ReplayVerdict> verdict;
    {
        std::lock_guard lock(mutex_);
        if (jobs_.size() >= options_.queue)
            return {ReplayVerdict::Kind::Busy, 0,
                    "The leaderboard is checking many scores at once; send yours again in a moment."};
        Job job{std::move(recording), std::chrono::steady_clock::now() + options_.wait, {}};
        verdict = job.verdict.get_future();
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
    return verdict.get();  // every job is answered: run, dropped, or at shut-down
}

void ReplayVerifier::Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
        if (stop_) return;
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        lock.unlock();
        if (std::chrono::steady_clock::now() >= job.deadline)
            job.verdict.set_value({ReplayVerdict::Kind::Busy, 0,
                                   "The leaderboard is checking many scores at once; send yours again in a moment."});
        else
            job.verdict.set_value(RunChild(job.recording, job.deadline));
        lock.lock();
    }
}

ReplayVerdict ReplayVerifier::RunChild(const std::string& recording,
                                       std::chrono::steady_clock::time_point deadline) const {
    using clock = std::chrono::steady_clock;
    const auto start = clock::now();
    deadline = std::min(deadline, start + options_.timeLimit);
    auto refused = [](std::string why) { return ReplayVerdict{ReplayVerdict::Kind::Refused, 0, std::move(why)}; };
    const std::string failed = "The leaderboard could not replay the recording";

    int in[2], out[2];
    // Close-on-exec, so that no other child holds these pipes open.
    if (::pipe2(in, O_CLOEXEC) != 0) return refused(fmt::format("{} ({}).", failed, std::strerror(errno)));
    if (::pipe2(out, O_CLOEXEC) != 0) {
        ::close(in[0]), ::close(in[1]);
        return refused(fmt::format("{} ({}).", failed, std::strerror(errno)));
    }
    const std::string program = options_.program.string();
    const long cpuSeconds = std::chrono::duration_cast<std::chrono::seconds>(options_.timeLimit).count() + 1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Only async-signal-safe calls from here to exec.
        ::dup2(in[0], 0);
        ::dup2(out[1], 1);
        const int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0) ::dup2(null, 2);
        rlimit cpu{static_cast<rlim_t>(cpuSeconds), static_cast<rlim_t>(cpuSeconds)};
        ::setrlimit(RLIMIT_CPU, &cpu);
        char* const argv[] = {const_cast<char*>(program.c_str()), nullptr};
        ::execv(program.c_str(), argv);
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    int toChild = in[1], fromChild = out[0];
    if (pid < 0) {
        CloseIf(toChild), CloseIf(fromChild);
        return refused(fmt::format("{} ({}).", failed, std::strerror(errno)));
    }
    ::fcntl(toChild, F_SETFL, O_NONBLOCK);
    std::size_t written = 0;
    std::string answer;
    bool late = false;
    while (fromChild >= 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now()).count();
        if (left <= 0) {
            late = true;
            break;
        }
        pollfd fds[2];
        int n = 0;
        fds[n++] = {fromChild, POLLIN, 0};
        if (toChild >= 0) fds[n++] = {toChild, POLLOUT, 0};
        if (::poll(fds, n, static_cast<int>(std::min<long long>(left, 1000))) < 0 && errno != EINTR) break;
        if (toChild >= 0 && (fds[1].revents & (POLLOUT | POLLERR | POLLHUP))) {
            const ssize_t w = ::write(toChild, recording.data() + written, recording.size() - written);
            if (w > 0) written += static_cast<std::size_t>(w);
            if ((w < 0 && errno != EAGAIN && errno != EINTR) || written == recording.size()) CloseIf(toChild);
        }
        if (fds[0].revents & (POLLIN | POLLERR | POLLHUP)) {
            char buffer[4096];
            const ssize_t r = ::read(fromChild, buffer, sizeof buffer);
            if (r > 0 && answer.size() < kMaxAnswerBytes) answer.append(buffer, static_cast<std::size_t>(r));
            if (r == 0 || (r < 0 && errno != EAGAIN && errno != EINTR)) CloseIf(fromChild);
        }
    }
    CloseIf(toChild), CloseIf(fromChild);
    if (late) ::kill(pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    const double limit = std::chrono::duration<double>(options_.timeLimit).count();
    if (late || (WIFSIGNALED(status) && WTERMSIG(status) == SIGXCPU))
        return refused(fmt::format("the replay took longer than the leaderboard allows ({:g} s)", limit));
    if (WIFSIGNALED(status))
        return refused(fmt::format("the replay stopped on signal {} ({})", WTERMSIG(status), strsignal(WTERMSIG(status))));
    if (WIFEXITED(status) && WEXITSTATUS(status) == 127)
        return refused(failed + " (the verifier program " + program + " could not be started).");
    // The last line is the child's verdict.
    while (!answer.empty() && answer.back() == '\n') answer.pop_back();
    const auto nl = answer.rfind('\n');
    const auto verdict = nlohmann::json::parse(nl == std::string::npos ? answer : answer.substr(nl + 1), nullptr, false);
    if (!verdict.is_object()) return refused(failed + " (the verifier gave no verdict).");
    if (auto e = verdict.find("error"); e != verdict.end() && e->is_string()) return refused(e->get<std::string>());
    auto score = verdict.find("score");
    if (score == verdict.end() || !score->is_number_integer()) return refused(failed + " (the verifier gave no score).");
    return {ReplayVerdict::Kind::Replayed, score->get<int>(), ""};
}

}  // namespace leaderboard
