#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/SettingsStore.hpp"

using engine::SqliteSettings;
namespace fs = std::filesystem;

namespace {

fs::path FreshDir(const std::string& name) {
    fs::path dir = fs::temp_directory_path() / ("lifeguard-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

TEST(SettingsStoreTest, KeepsValuesAcrossAReopen) {
    fs::path file = FreshDir("reopen") / "settings.db";
    {
        SqliteSettings s(file);
        EXPECT_EQ(s.GetInt("maxScore_", 7), 7);  // the default when missing
        s.SetInt("maxScore_", 1500);
        s.SetString("PlayerName", "Begoña");
        s.SetString("quote", "it's \"fine\"; DROP TABLE settings; --");
        s.Save();
    }
    SqliteSettings s(file);
    EXPECT_EQ(s.GetInt("maxScore_"), 1500);
    EXPECT_EQ(s.GetString("PlayerName"), "Begoña");
    EXPECT_EQ(s.GetString("quote"), "it's \"fine\"; DROP TABLE settings; --");
    EXPECT_EQ(s.GetString("maxScore_", "x"), "x");  // an int is not a string
    s.DeleteKey("maxScore_");
    EXPECT_FALSE(s.HasKey("maxScore_"));
}

TEST(SettingsStoreTest, AWriteThatReturnedSurvivesAKilledProcess) {
    fs::path file = FreshDir("kill") / "settings.db";
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(fds[0]);
        SqliteSettings s(file);
        for (int i = 1;; ++i) {
            s.SetInt("counter", i);
            if (::write(fds[1], &i, sizeof i) != sizeof i) ::_exit(1);  // i is stored now
        }
    }
    ::close(fds[1]);
    // Waiting for 200 reports lets the child get well into its loop before the kill. Each number
    // is sent after its SetInt returned, so last ends as the highest value known to be stored.
    int last = 0, v = 0;
    while (last < 200 && ::read(fds[0], &v, sizeof v) == sizeof v) last = v;
    ::kill(child, SIGKILL);
    while (::read(fds[0], &v, sizeof v) == sizeof v) last = v;  // drain what it finished
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Makes sure that the kill ended the child, and not its own _exit after a failed report.
    ASSERT_TRUE(WIFSIGNALED(status));

    SqliteSettings s(file);
    // With last at 250, the file may hold 250 or 251: the child can die after storing 251 but
    // before reporting it.
    int stored = s.GetInt("counter", -1);
    EXPECT_GE(stored, last);      // every acknowledged write is there
    EXPECT_LE(stored, last + 1);  // at most the one in flight besides
}

// The run's records go to the file in one transaction: until the last of them
// is written, another reader of the file (or a restart after a kill) sees none.
TEST(SettingsStoreTest, WritesMadeTogetherReachTheFileTogether) {
    fs::path file = FreshDir("together") / "settings.db";
    SqliteSettings s(file);
    s.Together([&] {
        s.SetInt("maxScore_", 1200);
        EXPECT_EQ(s.GetInt("maxScore_"), 1200);  // this store reads it at once
        SqliteSettings other(file);
        EXPECT_FALSE(other.HasKey("maxScore_"));  // the file does not have it yet
        s.SetInt("maxSaved_", 7);
    });
    SqliteSettings after(file);
    EXPECT_EQ(after.GetInt("maxScore_"), 1200);
    EXPECT_EQ(after.GetInt("maxSaved_"), 7);
}

TEST(SettingsStoreTest, MemoryStoreDefaults) {
    engine::MemorySettings s;
    EXPECT_EQ(s.GetInt("a", 3), 3);
    s.SetInt("a", 4);
    EXPECT_EQ(s.GetInt("a", 3), 4);
    EXPECT_EQ(s.GetString("a", "z"), "z");
}

}  // namespace
