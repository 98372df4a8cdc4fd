// The program's options and outputs at their edges: numbers out of range,
// empty values, a data folder that cannot be used, files that cannot be written.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/RunProgram.hpp"

namespace fs = std::filesystem;

namespace {

using Said = testing_support::ShellRun;

// Commands go through a shell, so a test can pass an empty argument as '', change folder, unset
// variables or limit file sizes before the program starts.
Said Shell(const std::string& command) { return testing_support::RunShell(command); }

// The process id keeps test processes running side by side apart, and remove_all clears what an
// earlier one with the same id left. Within one process each name must be used once, since a
// second call would wipe the first folder.
fs::path FreshDir(const std::string& name) {
    fs::path dir = fs::temp_directory_path() / ("lifeguard-options-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

TEST(ProgramOptionsTest, NumbersOutOfRangeAndEmptyValuesAreRefused) {
    const std::string dir = FreshDir("bad").string();
    const std::pair<const char*, const char*> cases[] = {
        {"--seconds nan", "--seconds: must be more than 0 and at most 86400 (one day)"},
        {"--seconds inf", "at most 86400 (one day)"},
        {"--seconds 1e20", "at most 86400 (one day)"},
        {"--seconds 1e300", "at most 86400 (one day)"},
        {"--seconds 1e9", "at most 86400 (one day)"},
        {"--seconds 0", "more than 0"},
        {"--seconds abc", "--seconds: 'abc' is not a number"},
        {"--seed -1", "--seed: must be a whole number from 0 to 18446744073709551615"},
        {"--seed 18446744073709551616", "from 0 to 18446744073709551615"},
        {"--seed 1.5", "'1.5' is not a whole number"},
        {"--seed ''", "--seed: must not be empty"},
        {"--record ''", "--record: must not be empty"},
        {"--screenshot ''", "--screenshot: must not be empty"},
        {"--data-dir ''", "--data-dir: must not be empty"},
        // Decimal only: CLI11 itself would read 0x10 as sixteen and 010 as eight.
        {"--fps 0x10", "--fps: '0x10' is not a whole number in decimal digits"},
        {"--fps 0", "--fps: must be a whole number from 1 to 1000"},
        {"--fps nan", "--fps: 'nan' is not a whole number"},
        {"--scene -1", "--scene: must be a whole number from 0 to 1000"},
        {"--scene 0x1", "--scene: '0x1' is not a whole number in decimal digits"},
        {"--seed 0x10", "--seed: '0x10' is not a whole number"},
        // The address is logged: no password goes in it.
        {"--leaderboard-url http://user:pw@127.0.0.1:9", "must not carry a user or password"},
        {"--leaderboard-url https://user@host/v1", "must not carry a user or password"},
    };
    for (auto [args, message] : cases) {
        const bool ownFolder = std::string(args).find("--data-dir") == 0;
        auto r = Shell("\"$G\" --headless " + std::string(args) + (ownFolder ? "" : " --data-dir " + dir));
        EXPECT_EQ(r.exitCode, 2) << args;
        EXPECT_NE(r.text.find(message), std::string::npos) << args << ": " << r.text;
        EXPECT_LT(r.text.size(), 300u) << args;  // a plain sentence, not a 309-digit number
        EXPECT_EQ(r.text.find("\"frames\""), std::string::npos) << args;  // no run
    }
}

TEST(ProgramOptionsTest, TheLargestSeedIsTakenWholeAndLeadingZerosAreDecimal) {
    const std::pair<const char*, std::uint64_t> cases[] = {
        {"18446744073709551615", 18446744073709551615ull},
        {"010", 10},  // not eight
    };
    for (auto [seed, taken] : cases) {
        auto r = Shell("\"$G\" --headless --seconds 1 --seed " + std::string(seed) + " --data-dir " +
                       FreshDir("seed").string() + " 2>/dev/null | tail -1");
        ASSERT_EQ(r.exitCode, 0) << seed;
        EXPECT_EQ(nlohmann::json::parse(r.text)["seed"].get<std::uint64_t>(), taken) << seed;
    }
}

// A folder that cannot be made or used: which, why, and the option that picks another.
TEST(ProgramOptionsTest, ADataFolderThatCannotBeUsedIsNamed) {
    const fs::path dir = FreshDir("folder");
    std::ofstream(dir / "a-file") << "x";
    // Two ways to fail: a folder below a regular file can't be created, and a path that exists but
    // is a regular file can't serve as a folder. The option is well formed in both, so the exit
    // code is 1 and not the 2 of a refused value.
    for (const fs::path& bad : {dir / "a-file" / "below", dir / "a-file"}) {
        auto r = Shell("\"$G\" --headless --seconds 1 --data-dir " + bad.string());
        EXPECT_EQ(r.exitCode, 1) << bad;
        EXPECT_NE(r.text.find("cannot use the data folder " + bad.string() + ": "), std::string::npos) << r.text;
        EXPECT_NE(r.text.find("pick another with --data-dir"), std::string::npos) << r.text;
    }
}

TEST(ProgramOptionsTest, RenderSoundNeedsNoDataFolder) {
    const fs::path dir = FreshDir("sound");
    // Starts inside the empty folder with HOME and XDG_DATA_HOME unset, so the program has neither
    // variable to build a default data folder from, and stray files in the working folder would be
    // counted below.
    auto r = Shell("cd " + dir.string() + " && env -u HOME -u XDG_DATA_HOME \"$G\" --render-sound splash splash.wav");
    EXPECT_EQ(r.exitCode, 0) << r.text;
    // A plain WAV header takes 44 bytes, so anything longer holds samples too.
    EXPECT_GT(fs::file_size(dir / "splash.wav"), 44u);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);  // no settings, no log
}

// A write that fails is an error, and leaves no partial file behind.
TEST(ProgramOptionsTest, AFailedWriteIsAnErrorAndLeavesNoFile) {
    const fs::path dir = FreshDir("full");
    const std::string data = " --data-dir " + dir.string();
    // A full disk, as a limit on file sizes (20 KiB at most) that the write runs into.
    const std::string fullDisk = "sh -c \"trap '' XFSZ; ulimit -f 20; exec \\\"\\$0\\\" \\\"\\$@\\\"\" \"$G\"";
    struct Case {
        const char* name;
        std::string command;
        fs::path file;  // empty: a device, left alone
    };
    // The fullDisk prefix starts an inner shell that ignores XFSZ, sets the limit and then becomes
    // the program. The signal stays ignored across exec, so a write past the limit returns an
    // error the program can report instead of killing it. The escaped $0 and $@ are left for the
    // inner shell, where they stand for the program and its arguments.
    const Case cases[] = {
        {"screenshot to /dev/full", "\"$G\" --headless --seconds 1 --screenshot /dev/full" + data, {}},
        {"screenshot on a full disk", fullDisk + " --headless --seconds 1 --screenshot " + (dir / "s.png").string() + data,
         dir / "s.png"},
        {"sound to /dev/full", "\"$G\" --render-sound splash /dev/full", {}},
        {"sound on a full disk", fullDisk + " --render-sound splash " + (dir / "s.wav").string(), dir / "s.wav"},
    };
    for (const Case& c : cases) {
        auto r = Shell(c.command);
        EXPECT_EQ(r.exitCode, 1) << c.name << ": " << r.text;
        EXPECT_NE(r.text.find("cannot write"), std::string::npos) << c.name << ": " << r.text;
        if (!c.file.empty()) {
            EXPECT_FALSE(fs::exists(c.file)) << c.name;
        }
    }
    // Removing the partial file must not extend to a device given as the output path, so /dev/full
    // has to be there after both cases that wrote to it.
    EXPECT_TRUE(fs::exists("/dev/full"));
}

}  // namespace
