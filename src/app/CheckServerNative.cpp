/*
 * Answers a stream of recordings strictly one at a time: the header line is parsed, the announced
 * bytes are read, and the text goes to a child process whose answer comes back over a pipe. The
 * parent never replays anything itself; it only turns the child's output and exit status into one
 * line. Parent and child share no memory after the fork, so the pipe and the wait status are all
 * that the parent learns. The byte count alone marks where the next header starts, so every path
 * that carries on must first consume exactly that many bytes.
 */
#include "app/CheckServer.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <algorithm>
#include <cstring>
#include <new>
#include <optional>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/ReplayCheck.hpp"
#include "content/GameVersion.hpp"

namespace app {

namespace {

// One write may take only part of the text, so it goes on from `done` until all is out. An
// interrupted call is retried; any other error, or a write of nothing, gives false.
bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t w = ::write(fd, text.data() + done, text.size() - done);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        done += static_cast<std::size_t>(w);
    }
    return true;
}

// "check BYTES BEST": false when the line is not one.
bool ReadHeader(const std::string& line, std::size_t& bytes, std::optional<int>& best) {
    std::istringstream in(line);
    std::string word, size, claim, extra;
    // Exactly three words pass: a fourth would land in `extra` and refuse the line.
    if (!(in >> word >> size >> claim) || word != "check" || (in >> extra)) return false;
    // The number must use up its whole word: "12x" parses as 12 but stops at the x, so it is
    // refused, as is a value too large for the type.
    auto [end, ec] = std::from_chars(size.data(), size.data() + size.size(), bytes);
    if (ec != std::errc() || end != size.data() + size.size()) return false;
    if (claim == "-") {
        best.reset();
        return true;
    }
    int v = 0;
    auto [end2, ec2] = std::from_chars(claim.data(), claim.data() + claim.size(), v);
    if (ec2 != std::errc() || end2 != claim.data() + claim.size()) return false;
    best = v;
    return true;
}

// One replay in a fork: its answer line, or what became of it.
std::string ReplayInAFork(const std::string& text, std::optional<int> best, long cpuSeconds) {
    nlohmann::ordered_json failed;
    failed["version"] = content::kGameVersion;
    int answer[2];
    if (::pipe2(answer, O_CLOEXEC) != 0) {
        failed["failed"] = std::string("the checker cannot make a pipe: ") + std::strerror(errno);
        return failed.dump();
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(answer[0]);
        if (cpuSeconds > 0) {
            rlimit cpu{static_cast<rlim_t>(cpuSeconds), static_cast<rlim_t>(cpuSeconds)};
            ::setrlimit(RLIMIT_CPU, &cpu);
        }
        std::string line;
        try {
            // dump() without an indent escapes newlines inside strings, so the answer is a single
            // line, as the parent requires below.
            line = ReplayCheck::CheckText(text, best, /*teardown=*/false).dump() + "\n";
        } catch (const std::bad_alloc&) {
            // Under the checker's memory bound: the recording's fault, more than any run needs.
            nlohmann::ordered_json refused;
            refused["version"] = content::kGameVersion;
            refused["error"] = "the replay needs more memory than any run does";
            line = refused.dump() + "\n";
        }
        WriteAll(answer[1], line);
        ::_exit(0);  // nothing of the game's to tear down: the process goes with it
    }
    ::close(answer[1]);
    if (pid < 0) {
        ::close(answer[0]);
        failed["failed"] = std::string("the checker cannot fork: ") + std::strerror(errno);
        return failed.dump();
    }
    std::string line;
    char buffer[4096];
    for (;;) {
        // Gives 0 only when no write end is left open, which is why the parent closed its own copy
        // first; otherwise this would wait forever.
        const ssize_t r = ::read(answer[0], buffer, sizeof buffer);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        // Past 64 KiB the bytes are still read but dropped: a child stuck on a full pipe would
        // never exit, and `line` stays bounded.
        if (line.size() < 64 * 1024) line.append(buffer, static_cast<std::size_t>(r));
    }
    ::close(answer[0]);
    int status = 0;
    // Waits only after the pipe is drained, for the same reason, and reaps the child so that none
    // pile up over a long run.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    while (!line.empty() && line.back() == '\n') line.pop_back();
    // Output counts only from a child that exited with 0 and left exactly one line; a partial
    // answer before a crash is discarded.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && !line.empty() && line.find('\n') == std::string::npos)
        return line;
    if (WIFSIGNALED(status)) {
        failed["failed"] = std::string("the replay stopped on signal ") + std::to_string(WTERMSIG(status)) + " (" +
                           strsignal(WTERMSIG(status)) + ")";
        failed["signal"] = WTERMSIG(status);
    } else {
        failed["failed"] = "the replay ended without a verdict";
    }
    return failed.dump();
}

}  // namespace

int CheckServer::Serve(std::istream& in, int outFd, long cpuSeconds) {
    std::string header;
    while (std::getline(in, header)) {
        std::size_t bytes = 0;
        std::optional<int> best;
        // Without a byte count there is no telling where the next header begins, so it cannot skip
        // ahead.
        if (!ReadHeader(header, bytes, best)) return 2;
        char piece[64 * 1024];
        std::string answer;
        if (bytes > ReplayCheck::kMaxBytes) {
            // Read past it all the same, so that the next one starts where it should.
            for (std::size_t left = bytes; left > 0 && in;) {
                // A skipped 150000 bytes go in pieces of 65536, 65536 and 18928.
                in.read(piece, static_cast<std::streamsize>(std::min(sizeof piece, left)));
                left -= static_cast<std::size_t>(in.gcount());
            }
            nlohmann::ordered_json refused;
            refused["version"] = content::kGameVersion;
            refused["error"] = "the recording is larger than " + std::to_string(ReplayCheck::kMaxBytes) + " bytes";
            answer = refused.dump();
        } else {
            std::string text;
            text.reserve(bytes);
            while (text.size() < bytes && in) {
                // Never asks for more than the recording has left, or it would eat into the next
                // header.
                in.read(piece, static_cast<std::streamsize>(std::min(sizeof piece, bytes - text.size())));
                text.append(piece, static_cast<std::size_t>(in.gcount()));
            }
            if (text.size() < bytes) return 2;  // the input ended mid-recording
            answer = ReplayInAFork(text, best, cpuSeconds);
        }
        if (!WriteAll(outFd, answer + "\n")) return 1;
    }
    return 0;
}

}  // namespace app
