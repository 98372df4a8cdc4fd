// The program with its real settings store under faults: a locked or damaged
// store never ends a run, and a game over's record survives the process being killed.
#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/SettingsStore.hpp"
#include "support/RunProgram.hpp"

using testing_support::RunLifeguard;
namespace fs = std::filesystem;

namespace {

fs::path FreshDir(const std::string& name) {
    fs::path dir = fs::temp_directory_path() / ("lifeguard-pstore-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

std::string Text(const fs::path& p) {
    std::ifstream in(p);
    return {std::istreambuf_iterator<char>(in), {}};
}

const std::string kBotRun = "--headless --scene 1 --autoplay --seconds 600 --seed 7";

// Another program holds the store's write lock for the whole run: the run ends
// as usual, with its line, and the exit says what could not be saved.
TEST(ProgramStoreTest, ALockedStoreDoesNotEndTheRun) {
    const fs::path dir = FreshDir("locked");
    engine::SqliteSettings{dir / "settings.db"};
    sqlite3* holder = nullptr;
    sqlite3_open((dir / "settings.db").c_str(), &holder);
    sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
    auto r = RunLifeguard(kBotRun + " --data-dir " + dir.string());
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    ASSERT_EQ(r.exitCode, 0);
    auto line = nlohmann::json::parse(r.lastLine);
    EXPECT_TRUE(line["ended"].get<bool>());
    EXPECT_EQ(line["maxScore"], line["score"]);  // the record, kept in memory
    const std::string log = Text(dir / "lifeguard.log");
    EXPECT_NE(log.find("cannot save to"), std::string::npos) << log;
    EXPECT_NE(log.find("could not save maxSaved_, maxScore_, tocaAnuncio_"), std::string::npos) << log;
}

// What a locked store kept from the disk is said on the terminal too, not
// only in the log: the player is the one who loses it.
TEST(ProgramStoreTest, WhatCouldNotBeSavedIsSaidOnTheTerminal) {
    const fs::path dir = FreshDir("locked-terminal");
    engine::SqliteSettings{dir / "settings.db"};
    sqlite3* holder = nullptr;
    sqlite3_open((dir / "settings.db").c_str(), &holder);
    sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
    // The title counts its start in the store; standard output is the run line.
    auto r = testing_support::RunShell("\"$G\" --headless --scene 0 --seconds 1 --data-dir '" + dir.string() +
                                       "' >/dev/null");
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    ASSERT_EQ(r.exitCode, 0) << r.text;
    EXPECT_NE(r.text.find("cannot save to"), std::string::npos) << r.text;
    EXPECT_NE(r.text.find("could not save _inicioJuego"), std::string::npos) << r.text;
}

// A damaged store is moved aside and the run is played on a fresh one.
TEST(ProgramStoreTest, ADamagedStoreIsMovedAsideAndTheGameStarts) {
    const fs::path dir = FreshDir("damaged");
    std::ofstream(dir / "settings.db") << "this is not a database";
    auto r = RunLifeguard(kBotRun + " --data-dir " + dir.string());
    ASSERT_EQ(r.exitCode, 0);
    auto line = nlohmann::json::parse(r.lastLine);
    EXPECT_EQ(line["maxScore"], line["score"]);
    int aside = 0;
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind("settings.db.damaged-", 0) == 0) {
            ++aside;
            EXPECT_EQ(Text(e.path()), "this is not a database");
        }
    EXPECT_EQ(aside, 1);
    EXPECT_NE(Text(dir / "lifeguard.log").find("was damaged"), std::string::npos);
    EXPECT_EQ(engine::SqliteSettings(dir / "settings.db").GetInt("maxScore_"), line["score"].get<int>());
}

// Killed right after the game over, with no chance to close the store: the
// new record is there.
TEST(ProgramStoreTest, AGameOversRecordSurvivesAKillRightAfter) {
    const auto clean = RunLifeguard(kBotRun + " --data-dir " + FreshDir("clean").string());
    ASSERT_EQ(clean.exitCode, 0);
    const auto report = nlohmann::json::parse(clean.lastLine);
    ASSERT_TRUE(report["ended"].get<bool>());

    const fs::path dir = FreshDir("kill");
    int err[2];
    ASSERT_EQ(::pipe(err), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::dup2(err[1], 2);
        ::close(err[0]);
        ::close(err[1]);
        std::freopen("/dev/null", "w", stdout);
        // Long enough that it is still running, frozen at the game over, when killed.
        // --verbose: the game's log lines on standard error as they happen.
        ::execl(LIFEGUARD_BINARY, LIFEGUARD_BINARY, "--headless", "--verbose", "--scene", "1", "--autoplay",
                "--seconds", "86400", "--seed", "7", "--data-dir", dir.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(err[1]);
    // The game over stores the records, then counts the life: its log line comes right after.
    // Every lost life writes the count (the start writes it once too), and a life
    // power-up makes a run lose more than three.
    const int vidasPerdidas = report["lives_lost"].get<int>();
    FILE* in = ::fdopen(err[0], "r");
    char buf[512];
    bool gameOver = false;
    int cuentas = 0;
    while (!gameOver && std::fgets(buf, sizeof buf, in))
        if (std::string(buf).find("Valor tocaAnuncio es: ") != std::string::npos) gameOver = ++cuentas == vidasPerdidas + 1;
    ::kill(child, SIGKILL);
    std::fclose(in);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(gameOver);
    ASSERT_TRUE(WIFSIGNALED(status));

    engine::SqliteSettings s(dir / "settings.db");
    EXPECT_EQ(s.GetInt("maxScore_", -1), report["score"].get<int>());
    EXPECT_EQ(s.GetInt("maxSaved_", -1), report["saved"].get<int>());
    EXPECT_EQ(s.GetInt("tocaAnuncio_", -1), vidasPerdidas % 5);  // the cadence starts again at five
}

}  // namespace
