// Replays of recordings that are cut short, too long, or made of frames of
// their own lengths: what the program says and reports.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/RunProgram.hpp"

using testing_support::RunShell;
namespace fs = std::filesystem;

namespace {

struct Files {
    fs::path dir = fs::temp_directory_path() / ("lifeguard-replay-faults-" + std::to_string(::getpid()));
    Files() { fs::create_directories(dir); }
    ~Files() { fs::remove_all(dir); }
    std::string Write(const char* name, const std::string& text) const {
        std::ofstream(dir / name) << text;
        return (dir / name).string();
    }
    std::string Replay(const std::string& file) const {
        return "\"$G\" --headless --replay " + file + " --data-dir " + (dir / "data").string();
    }
};

const std::string kHeader = "lifeguard-input 1\nseed 5\nfps 60\nscene 0\n";

// The recorder was killed between two lines: the replay plays what there is,
// and says on standard error that it ends early, and where.
TEST(ReplayFaultsTest, ARecordingCutShortSaysWhereItEnds) {
    Files f;
    auto cut = RunShell(f.Replay(f.Write("cut.txt", kHeader + "5 key-down Z\n42 key-up Z\n")) + " 2>&1 >/dev/null");
    EXPECT_EQ(cut.exitCode, 0);
    EXPECT_NE(cut.text.find("ends early, with no end line, after frame 42"), std::string::npos) << cut.text;
    auto whole = RunShell(f.Replay(f.Write("whole.txt", kHeader + "5 key-down Z\n42 key-up Z\nend 42\n")) +
                          " 2>&1 >/dev/null");
    EXPECT_EQ(whole.exitCode, 0);
    EXPECT_EQ(whole.text.find("ends early"), std::string::npos) << whole.text;
}

// Beyond a day of play, or beyond what a number holds: refused at once, not replayed for hours.
TEST(ReplayFaultsTest, EndlessRecordingsAreRefused) {
    Files f;
    for (const char* end : {"4294967296", "2147483647", "9223372036854775807", "99999999999999999999"}) {
        auto r = RunShell(f.Replay(f.Write("long.txt", kHeader + "end " + end + "\n")));
        EXPECT_EQ(r.exitCode, 2) << end;
        EXPECT_NE(r.text.find("line 5"), std::string::npos) << end << ": " << r.text;
        EXPECT_EQ(r.text.find("\"frames\""), std::string::npos) << end;
    }
}

// What is not a recording is not read on to its end: /dev/zero is refused at once.
TEST(ReplayFaultsTest, AnEndlessFileIsRefusedUnreadToItsEnd) {
    Files f;
    auto r = RunShell("timeout 20 " + f.Replay("/dev/zero"));
    EXPECT_EQ(r.exitCode, 2) << r.text;
    EXPECT_NE(r.text.find("/dev/zero: line 1: a line longer than 64 KiB"), std::string::npos) << r.text;
}

// `seconds` is the time that passed, frames of their own length included.
TEST(ReplayFaultsTest, SecondsAreTheTimeThatPassed) {
    Files f;
    const auto file = f.Write("dt.txt", kHeader + "10 dt 0.5\n20 dt 0.25\n30 dt 0.02\nend 60\n");
    auto r = RunShell(f.Replay(file) + " 2>/dev/null");
    ASSERT_EQ(r.exitCode, 0) << r.text;
    auto line = nlohmann::json::parse(r.text);
    EXPECT_EQ(line["frames"], 60);
    EXPECT_DOUBLE_EQ(line["seconds"].get<double>(), 0.5 + 0.25 + 0.02 + 57.0 / 60);
}

}  // namespace
