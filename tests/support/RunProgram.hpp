#pragma once
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

namespace testing_support {

struct ProgramRun {
    int exitCode = -1;
    std::string out;     // standard output
    std::string lastLine;
};

// Runs the built game with arguments (shell words, quoted by the caller).
inline ProgramRun RunLifeguard(const std::string& args) {
    ProgramRun r;
    std::string cmd = std::string(LIFEGUARD_BINARY) + " " + args + " 2>/dev/null";
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    std::size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    int status = ::pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    auto end = r.out.find_last_not_of('\n');
    if (end != std::string::npos) {
        auto start = r.out.rfind('\n', end);
        r.lastLine = r.out.substr(start == std::string::npos ? 0 : start + 1, end - (start == std::string::npos ? 0 : start + 1) + 1);
    }
    return r;
}

struct ShellRun {
    int exitCode = -1;
    std::string text;  // standard output and standard error
};

// A shell command in which $G is the built game; both its outputs are kept.
inline ShellRun RunShell(const std::string& command) {
    ShellRun r;
    const std::string cmd = "G='" + std::string(LIFEGUARD_BINARY) + "'; { " + command + "; } 2>&1";
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    std::size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) r.text.append(buf.data(), n);
    const int status = ::pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// The last line as JSON without the wall time, which differs from run to run.
inline nlohmann::json RunReportWithoutWallTime(const ProgramRun& r) {
    auto j = nlohmann::json::parse(r.lastLine);
    j.erase("wall_s");
    return j;
}

}  // namespace testing_support
