/*
 * Keeps a child process that replays recordings, and talks to it over two pipes: a header line and
 * the raw recording go in, one line of JSON comes back. Check starts the child when none is
 * running, writes and reads in one poll loop until a newline, the deadline or a broken pipe, and
 * turns the outcome into a verdict. A child that is late or out of step is killed, so that the
 * next Check starts a new one. Interrupt reads nothing but the atomic group_, which lets another
 * thread call it during a Check.
 */
#include "leaderboard/CheckerProcess.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace leaderboard {

namespace {

constexpr std::size_t kMaxAnswerBytes = 64 * 1024;  // one line, with room to spare
const char* const kCannot = "The leaderboard could not replay the recording";

// Resetting to -1 makes a second call do nothing, so a descriptor number reused elsewhere is not
// closed by mistake.
void CloseIf(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

ReplayVerdict Refused(std::string why) { return {ReplayVerdict::Kind::Refused, 0, std::move(why)}; }
ReplayVerdict Failed(std::string why) { return {ReplayVerdict::Kind::Failed, 0, std::move(why)}; }

std::string TooSlow(std::chrono::milliseconds limit) {
    return fmt::format("the replay took longer than the leaderboard allows ({:g} s)",
                       std::chrono::duration<double>(limit).count());
}

}  // namespace

CheckerProcess::CheckerProcess(std::filesystem::path program, long cpuSeconds)
    : program_(std::move(program)), cpuSeconds_(cpuSeconds) {
    // A checker that dies before reading all of a recording must not take this process with it.
    ::signal(SIGPIPE, SIG_IGN);
}

CheckerProcess::~CheckerProcess() { Kill(); }

bool CheckerProcess::Start(std::string& error) {
    int in[2], out[2];
    // Close-on-exec, so that no other child holds these pipes open.
    if (::pipe2(in, O_CLOEXEC) != 0) {
        error = std::strerror(errno);
        return false;
    }
    if (::pipe2(out, O_CLOEXEC) != 0) {
        error = std::strerror(errno);
        ::close(in[0]), ::close(in[1]);
        return false;
    }
    // Both strings are built before the fork: allocating in the child could wait for ever on a
    // lock that another thread held at that moment.
    const std::string program = program_.string();
    const std::string cpu = std::to_string(cpuSeconds_);
    const pid_t pid = ::fork();
    // The copies dup2 makes lose close-on-exec, so the child's standard streams survive exec while
    // the pipe ends they came from close. A failed exec exits with 127, which Check looks for.
    if (pid == 0) {
        // Only async-signal-safe calls from here to exec.
        ::setpgid(0, 0);  // its replays with it, so that a kill reaches them all
        ::dup2(in[0], 0);
        ::dup2(out[1], 1);
        const int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0) ::dup2(null, 2);
        char* const argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>("--serve"),
                              const_cast<char*>("--cpu-seconds"), const_cast<char*>(cpu.c_str()), nullptr};
        ::execv(program.c_str(), argv);
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    // The child's ends are closed by now whether or not the fork worked, so the other two are what
    // is left to release.
    if (pid < 0) {
        error = std::strerror(errno);
        ::close(in[1]), ::close(out[0]);
        return false;
    }
    ::setpgid(pid, pid);  // either side may get there first
    pid_ = pid;
    group_ = pid;
    // The write end is made non-blocking because poll promises some room, not room for a whole
    // recording; a blocking write could stall past the deadline.
    toChild_ = in[1];
    fromChild_ = out[0];
    ::fcntl(toChild_, F_SETFL, O_NONBLOCK);
    ++started_;
    return true;
}

void CheckerProcess::Interrupt() {
    // The test for a positive number matters: 0 would signal the caller's own group, and -1 would
    // turn into process 1.
    if (const pid_t g = group_.load(); g > 0) ::kill(-g, SIGKILL);
}

void CheckerProcess::Kill() {
    CloseIf(toChild_);
    CloseIf(fromChild_);
    if (pid_ <= 0) return;
    // Cleared before the child is reaped, since the system may then give its number to another
    // process; an Interrupt that comes later finds no group.
    group_ = -1;
    ::kill(-pid_, SIGKILL);
    ::kill(pid_, SIGKILL);
    while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
}

// The deadline ends the wait; limit is used for the wording of the refusal.
ReplayVerdict CheckerProcess::Check(const std::string& recording, std::optional<int> best,
                                    std::chrono::steady_clock::time_point deadline, std::chrono::milliseconds limit) {
    using clock = std::chrono::steady_clock;
    std::string error;
    if (pid_ <= 0 && !Start(error)) return Failed(fmt::format("{} ({}).", kCannot, error));
    // For 5000 bytes and a best of 1200 this is "check 5000 1200"; with no best, "check 5000 -".
    const std::string header =
        fmt::format("check {} {}\n", recording.size(), best ? std::to_string(*best) : std::string("-"));
    // Counts header and recording as one stream. With the 13-byte header "check 5000 -" and its
    // newline, written = 4109 means the next byte is at 4096 in the recording.
    std::size_t written = 0;
    const std::size_t total = header.size() + recording.size();
    std::string answer;
    bool late = false, gone = false;
    // Writing and reading share the loop so that neither side can block for good on a full pipe
    // while the other waits.
    while (answer.find('\n') == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now()).count();
        if (left <= 0) {
            late = true;
            break;
        }
        pollfd fds[2];
        int n = 0;
        fds[n++] = {fromChild_, POLLIN, 0};
        if (written < total) fds[n++] = {toChild_, POLLOUT, 0};
        // Waits at most a second before looking at the deadline again. An interrupted poll leaves
        // revents at the zeros set above, so both branches below are skipped.
        if (::poll(fds, n, static_cast<int>(std::min<long long>(left, 1000))) < 0 && errno != EINTR) {
            gone = true;
            break;
        }
        if (n > 1 && (fds[1].revents & (POLLOUT | POLLERR | POLLHUP))) {
            const char* from = written < header.size() ? header.data() + written : recording.data() + (written - header.size());
            const std::size_t size = written < header.size() ? header.size() - written : total - written;
            const ssize_t w = ::write(toChild_, from, size);
            if (w > 0) written += static_cast<std::size_t>(w);
            else if (w < 0 && errno != EAGAIN && errno != EINTR) {
                gone = true;
                break;
            }
        }
        if (fds[0].revents & (POLLIN | POLLERR | POLLHUP)) {
            char buffer[4096];
            const ssize_t r = ::read(fromChild_, buffer, sizeof buffer);
            if (r > 0) {
                answer.append(buffer, static_cast<std::size_t>(r));
                // Bounds the memory a child can take up by writing without ever ending its line.
                if (answer.size() > kMaxAnswerBytes) {
                    Kill();
                    return Failed(fmt::format("{} (the verifier gave no verdict).", kCannot));
                }
            } else if (r == 0 || (errno != EAGAIN && errno != EINTR)) {
                gone = true;
                break;
            }
        }
    }
    if (late) {
        // Left alive, the child could still answer this recording later, and that line would be
        // taken for the next one's verdict.
        Kill();
        return Refused(TooSlow(limit));
    }
    if (gone) {
        // Read what became of it before it goes.
        CloseIf(toChild_);
        CloseIf(fromChild_);
        int status = 0;
        pid_t reaped = 0;
        // Gives the child up to 200 x 10 ms, about 2 s, to end by itself, so that the status tells
        // its own cause of death and not the SIGKILL sent below.
        for (int i = 0; i < 200 && (reaped = ::waitpid(pid_, &status, WNOHANG)) == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ::kill(-pid_, SIGKILL);
        group_ = -1;
        if (reaped == 0) {  // still there, and no use: gone now
            ::kill(pid_, SIGKILL);
            while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
            }
        }
        pid_ = -1;
        if (WIFEXITED(status) && WEXITSTATUS(status) == 127)
            return Failed(fmt::format("{} (the verifier program {} could not be started).", kCannot, program_.string()));
        if (WIFSIGNALED(status))
            return Failed(fmt::format("{} (its checker stopped on signal {}, {}).", kCannot, WTERMSIG(status),
                                      strsignal(WTERMSIG(status))));
        return Failed(fmt::format("{} (its checker ended without a verdict).", kCannot));
    }
    const auto nl = answer.find('\n');
    const std::string rest = answer.substr(nl + 1);
    // With exceptions off, text that is not JSON gives a discarded value, which fails the
    // is_object test below.
    const auto verdict = nlohmann::json::parse(answer.substr(0, nl), nullptr, false);
    if (!rest.empty() || !verdict.is_object()) {  // out of step with its input: not to be trusted again
        Kill();
        return Failed(fmt::format("{} (the verifier gave no verdict).", kCannot));
    }
    // The child reported this in step, so it is kept for the next recording, unlike the cases that
    // call Kill.
    if (auto f = verdict.find("failed"); f != verdict.end() && f->is_string()) {
        if (verdict.value("signal", 0) == SIGXCPU) return Refused(TooSlow(limit));
        return Failed(fmt::format("{} ({}).", kCannot, f->get<std::string>()));
    }
    if (auto e = verdict.find("error"); e != verdict.end() && e->is_string()) return Refused(e->get<std::string>());
    auto score = verdict.find("score");
    if (score == verdict.end() || !score->is_number_integer()) {
        Kill();
        return Failed(fmt::format("{} (the verifier gave no score).", kCannot));
    }
    ReplayVerdict replayed{ReplayVerdict::Kind::Replayed, score->get<int>(), ""};
    if (auto drift = verdict.find("drift_s"); drift != verdict.end() && drift->is_number_integer())
        replayed.driftSecond = drift->get<long>();
    return replayed;
}

}  // namespace leaderboard
