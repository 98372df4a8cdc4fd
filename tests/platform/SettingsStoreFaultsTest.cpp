// The settings store under faults: failed writes, a locked start, damaged and
// read-only files, values written by something else.
#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>

#include "platform/Log.hpp"
#include "platform/SettingsStore.hpp"

using engine::SqliteSettings;
namespace fs = std::filesystem;

namespace {

// The process id keeps runs going on side by side apart. A second call with the same name wipes
// the folder of the first, which is how the loops over faults, damages and rounds start empty each
// time.
fs::path FreshDir(const std::string& name) {
    fs::path dir = fs::temp_directory_path() / ("lifeguard-faults-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

std::string Bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

int CountLines(const engine::Log& log, const std::string& text) {
    int n = 0;
    // The comparison adds 0 or 1, so a line that holds the text twice still counts once.
    for (auto& l : log.captured()) n += l.find(text) != std::string::npos;
    return n;
}

// Runs `body` in a child process (for process-wide faults and identities);
// its text is what went wrong, empty when all was well.
std::string InChild(const std::function<std::string()>& body) {
    int fds[2];
    if (::pipe(fds) != 0) return "no pipe";
    // The child sends its text through the pipe and leaves by _exit, which skips the exit handlers
    // and static destructors it inherited from the parent.
    pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        std::string why = body();
        if (!why.empty() && ::write(fds[1], why.data(), why.size()) < 0) ::_exit(3);
        ::_exit(why.empty() ? 0 : 1);
    }
    ::close(fds[1]);
    // Read to the end before waiting: a child with more text than the pipe holds would block on
    // its write, and the parent would wait for it forever. The end of file comes only because the
    // parent has closed its own writing end as well.
    std::string out;
    char buf[512];
    ssize_t n;
    while ((n = ::read(fds[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child killed by a signal has no exit code to read, so that case is told apart first, along
    // with the text that arrived before it died.
    if (!WIFEXITED(status)) return "the child died: " + out;
    return WEXITSTATUS(status) == 0 ? "" : (out.empty() ? "the child failed" : out);
}

// Returns from the enclosing function, so it fits only where a std::string is returned, as in the
// bodies given to InChild. A gtest failure noted in the child would stay in the child's memory;
// the returned text reaches the parent.
#define CHECK_IN_CHILD(cond)                                                               \
    do {                                                                                   \
        if (!(cond)) return std::string("line ") + std::to_string(__LINE__) + ": " #cond; \
    } while (0)

// Ways a write can fail mid-run, and how the fault goes away.
struct WriteFault {
    const char* name;
    std::function<void(const fs::path&)> start;
    std::function<void()> end;
};

// Global because end takes no arguments and has to release the lock that start took.
sqlite3* gHolder = nullptr;  // the other program holding the lock

const WriteFault kWriteFaults[] = {
    {"locked by another program",
     [](const fs::path& file) {
         // BEGIN EXCLUSIVE takes the lock at once instead of at a first write, so no other
         // connection can write until the ROLLBACK.
         sqlite3_open(file.c_str(), &gHolder);
         sqlite3_exec(gHolder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
     },
     [] {
         sqlite3_exec(gHolder, "ROLLBACK", nullptr, nullptr, nullptr);
         sqlite3_close(gHolder);
         gHolder = nullptr;
     }},
    {"disk full",
     [](const fs::path& file) {
         ::signal(SIGXFSZ, SIG_IGN);
         // The limit holds for each file by itself. Set to the size of the largest file in the
         // folder, it lets no file grow past that size. SIGXFSZ has to be ignored first, as it
         // would otherwise kill the process instead of letting the write fail.
         std::uintmax_t largest = 0;
         for (auto& e : fs::directory_iterator(file.parent_path())) largest = std::max(largest, e.file_size());
         // Only the soft limit goes down. The hard one stays unlimited, because a process without
         // privileges could not raise it again in end.
         rlimit limit{static_cast<rlim_t>(largest), RLIM_INFINITY};
         ::setrlimit(RLIMIT_FSIZE, &limit);
     },
     [] {
         rlimit limit{RLIM_INFINITY, RLIM_INFINITY};
         ::setrlimit(RLIMIT_FSIZE, &limit);
     }},
};

TEST(SettingsStoreFaultsTest, AFailedWriteKeepsTheValueAndIsSavedLater) {
    for (const WriteFault& fault : kWriteFaults) {
        const fs::path file = FreshDir("write") / "settings.db";
        const std::string big(64 * 1024, 'x');  // more than the log has room for under a full disk
        std::string why = InChild([&]() -> std::string {
            engine::Log log;
            log.SetEcho(false);
            log.Capture(true);
            {
                // The store lives in an inner block and the log outside it, so what the store says
                // while closing can still be counted afterwards.
                SqliteSettings s(file, {.busyWait = std::chrono::milliseconds(20)});
                s.ReportTo(log);
                s.SetInt("maxScore_", 100);
                fault.start(file);
                s.SetString("LocalRanking", big);  // no throw: the run goes on
                s.SetInt("maxScore_", 200);
                CHECK_IN_CHILD(s.GetInt("maxScore_") == 200);  // kept in memory
                CHECK_IN_CHILD(s.GetString("LocalRanking") == big);
                // The waiting keys are LocalRanking and maxScore_. The score's 100 was saved
                // before the fault, but its newer 200 was not. Two failed writes give only one
                // "cannot save" line.
                CHECK_IN_CHILD(s.unsavedKeys().size() == 2);
                CHECK_IN_CHILD(CountLines(log, "cannot save") == 1);  // said once
                fault.end();
                s.SetInt("tocaAnuncio_", 3);  // the next write saves what waited
                CHECK_IN_CHILD(s.unsavedKeys().empty());
                CHECK_IN_CHILD(CountLines(log, "works again") == 1);
                // Unsaved at exit: the close tries once more, and says what is lost.
                fault.start(file);
                s.SetString("LocalRanking", big + big);
                s.SetInt("maxSaved_", 9);
            }
            CHECK_IN_CHILD(CountLines(log, "could not save LocalRanking, maxSaved_") == 1);
            // The fault has to end before the reopen, or it would hinder the new store too. The
            // values saved between the two faults must be there: LocalRanking is big, not big +
            // big, and maxSaved_ never reached the file, so its default of -1 comes back.
            fault.end();
            SqliteSettings s(file);
            CHECK_IN_CHILD(s.GetInt("maxScore_") == 200);
            CHECK_IN_CHILD(s.GetString("LocalRanking") == big);
            CHECK_IN_CHILD(s.GetInt("tocaAnuncio_") == 3);
            CHECK_IN_CHILD(s.GetInt("maxSaved_", -1) == -1);
            return "";
        });
        EXPECT_EQ(why, "") << fault.name;
    }
}

TEST(SettingsStoreFaultsTest, AValueKeptForAFailedWriteIsSavedAtTheClose) {
    const fs::path file = FreshDir("close") / "settings.db";
    // Chosen by position, so the lock must stay first in kWriteFaults. No child is needed here,
    // since a lock held by another connection changes no limits of this process.
    const WriteFault& locked = kWriteFaults[0];
    {
        SqliteSettings s(file, {.busyWait = std::chrono::milliseconds(20)});
        locked.start(file);
        s.SetInt("maxScore_", 300);
        // The lock is released with no write after it, so only the close at the end of the block
        // can bring 300 into the file.
        locked.end();
    }
    EXPECT_EQ(SqliteSettings(file).GetInt("maxScore_"), 300);
}

// Programs started at once on a fresh folder all get the store, and every write lands.
TEST(SettingsStoreFaultsTest, ProgramsStartedAtOnceAllOpenTheNewStore) {
    constexpr int kPrograms = 8;
    for (int round = 0; round < 10; ++round) {
        const fs::path file = FreshDir("race") / "settings.db";
        // Nothing is ever written to this pipe. Each child blocks in read until the last writing
        // end is closed, and then all see the end of file together. That is why every child first
        // closes its own copy of go[1]: one left open would hold them all back.
        int go[2];
        ASSERT_EQ(::pipe(go), 0);
        std::vector<pid_t> children;
        for (int i = 0; i < kPrograms; ++i) {
            pid_t pid = ::fork();
            if (pid == 0) {
                ::close(go[1]);
                char c;
                (void)!::read(go[0], &c, 1);  // all start at the same moment
                int code = 0;
                // The exit code tells the outcomes apart: 0 for a stored value, 1 for another mode
                // or unsaved keys, 2 for an exception. Catching everything keeps an exception from
                // unwinding into the child's copy of the test runner.
                try {
                    SqliteSettings s(file);
                    s.SetInt("program" + std::to_string(i), i);
                    code = s.mode() == SqliteSettings::Mode::Stored && s.unsavedKeys().empty() ? 0 : 1;
                } catch (...) {
                    code = 2;
                }
                ::_exit(code);
            }
            children.push_back(pid);
        }
        ::close(go[0]);
        ::close(go[1]);
        for (pid_t pid : children) {
            int status = 0;
            ::waitpid(pid, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round;
        }
        SqliteSettings s(file);
        // Program i wrote the value i, so the default of -1 can only mean that its write was lost.
        for (int i = 0; i < kPrograms; ++i) EXPECT_EQ(s.GetInt("program" + std::to_string(i), -1), i);
    }
}

// A store with enough in it to span several pages.
void FillStore(const fs::path& file) {
    SqliteSettings s(file);
    // 200 values of 100 bytes make at least 20,000 bytes. The zeroed page needs that size: it
    // overwrites bytes 4096 to 8191, and replace would throw if the file ended before 4096.
    for (int i = 0; i < 200; ++i) s.SetString("key" + std::to_string(i), std::string(100, 'a' + i % 26));
    s.SetInt("maxScore_", 1234);
}

struct Damage {
    const char* name;
    std::function<std::string(std::string)> apply;  // the file's bytes, damaged
};

const Damage kDamages[] = {
    {"random bytes",
     [](std::string b) {
         // The fixed seed gives the same garbage on every run, and the length of the file stays as
         // it was.
         std::mt19937 rng(7);
         for (auto& c : b) c = static_cast<char>(rng());
         return b;
     }},
    {"truncated", [](std::string b) { return b.substr(0, b.size() / 3); }},
    {"a zeroed page", [](std::string b) { return b.replace(4096, 4096, 4096, '\0'); }},
    {"not a database", [](std::string) { return std::string("maxScore_=1234\n"); }},
};

TEST(SettingsStoreFaultsTest, ADamagedFileIsMovedAsideAndAFreshStoreBegins) {
    for (const Damage& d : kDamages) {
        const fs::path dir = FreshDir("damaged");
        const fs::path file = dir / "settings.db";
        FillStore(file);
        // FillStore has closed its store by now, so these bytes are the finished file. The damaged
        // copy is kept to compare with the file moved aside.
        const std::string damaged = d.apply(Bytes(file));
        WriteBytes(file, damaged);
        engine::Log log;
        log.SetEcho(false);
        log.Capture(true);
        {
            SqliteSettings s(file);
            s.ReportTo(log);
            EXPECT_EQ(s.mode(), SqliteSettings::Mode::Stored) << d.name;
            ASSERT_FALSE(s.movedAside().empty()) << d.name;
            EXPECT_EQ(Bytes(s.movedAside()), damaged) << d.name;  // kept as it was
            EXPECT_NE(s.movedAside().filename().string().find("settings.db.damaged-20"), std::string::npos);
            EXPECT_FALSE(s.HasKey("maxScore_")) << d.name;
            EXPECT_EQ(CountLines(log, file.string() + " was damaged"), 1) << d.name;
            EXPECT_EQ(CountLines(log, "it is now " + s.movedAside().string()), 1) << d.name;
            // Shows that the fresh store takes writes: the reopen below must find 50, not the 1234
            // that FillStore left in the damaged file.
            s.SetInt("maxScore_", 50);
        }
        EXPECT_EQ(SqliteSettings(file).GetInt("maxScore_"), 50) << d.name;
    }
}

// The file cannot be written: play goes on with its values, nothing is saved.
TEST(SettingsStoreFaultsTest, AReadOnlyFileIsPlayedFromMemory) {
    const fs::path dir = FreshDir("readonly");
    const fs::path file = dir / "settings.db";
    {
        SqliteSettings s(file);
        s.SetInt("maxScore_", 777);
        s.SetString("PlayerName", "Ana");
    }
    // The folder is opened to everyone so that the child can still reach the file after changing
    // its user. Only the file's own mode then stands in the way of writing.
    fs::permissions(dir, fs::perms::all);
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const std::string before = Bytes(file);
    std::string why = InChild([&]() -> std::string {
        // Permission bits do not stop root, so the test would prove nothing under it. The change
        // of user cannot be undone, which is why it happens in a child.
        if (::geteuid() == 0 && ::setuid(65534) != 0) return "cannot drop root";  // root writes anything
        engine::Log log;
        log.SetEcho(false);
        log.Capture(true);
        {
            SqliteSettings s(file);
            s.ReportTo(log);
            CHECK_IN_CHILD(s.mode() == SqliteSettings::Mode::ReadOnly);
            CHECK_IN_CHILD(s.GetInt("maxScore_") == 777);
            CHECK_IN_CHILD(s.GetString("PlayerName") == "Ana");
            s.SetInt("maxScore_", 900);
            CHECK_IN_CHILD(s.GetInt("maxScore_") == 900);
            CHECK_IN_CHILD(CountLines(log, file.string() + " is read-only") == 1);
            CHECK_IN_CHILD(CountLines(log, "nothing will be saved") == 1);
        }
        // Counted after the block, when the store has closed with 900 still only in memory.
        CHECK_IN_CHILD(CountLines(log, "not saved") == 1);
        return "";
    });
    EXPECT_EQ(why, "");
    // Compares the whole file, so a change made by opening or closing the store would show up as
    // well as a saved score.
    EXPECT_EQ(Bytes(file), before);
}

// Written by something else: read whole and clamped, never wrapped.
TEST(SettingsStoreFaultsTest, IntegersBeyond32BitsAreClamped) {
    const fs::path file = FreshDir("wide") / "settings.db";
    // Creates the file and its settings table, then closes at the semicolon. The braces matter:
    // with round brackets the line would declare a new variable called file.
    SqliteSettings{file};
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    // 4294967396 is 2^32 + 100, so keeping just the low 32 bits would give 100, and its negative
    // would give -100. 2147483648 is INT_MAX + 1 and would wrap to INT_MIN. Clamping gives the
    // nearest limit instead, and the NULL row counts as missing and yields the default of -7.
    sqlite3_exec(db,
                 "INSERT INTO settings (key, int_value) VALUES ('big', 4294967396), ('low', -4294967396), "
                 "('justover', 2147483648), ('huge', 1e300), ('plain', 42), ('nan', NULL)",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
    SqliteSettings s(file);
    const std::pair<const char*, int> cases[] = {
        {"big", INT_MAX}, {"low", INT_MIN}, {"justover", INT_MAX}, {"huge", INT_MAX}, {"plain", 42}, {"nan", -7},
    };
    for (auto [key, want] : cases) EXPECT_EQ(s.GetInt(key, -7), want) << key;
}

}  // namespace
