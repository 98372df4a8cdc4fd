/*
 * Keeps keyed settings in an SQLite file, with each write going first into pending_ and leaving it
 * once a transaction has committed. Opening settles mode_: a live connection in db_, a copy of a
 * read-only file in memory_, or memory alone. Reads try pending_ first, then memory_ or the table,
 * and turn to known_ when the query fails. Errors travel as SQLite result codes and end as text
 * for Report, which holds it until a log is given. Closing makes a last attempt to save and names
 * the keys still left over.
 */
#include "platform/SettingsStore.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>
#include <random>
#include <thread>

#include <fmt/format.h>

#include "platform/Log.hpp"
#include "platform/SettingsCheckpointer.hpp"

namespace engine {

// No conversion between types: a key holding the string "5" gives the fallback here, just as a
// missing key does.
int MemorySettings::GetInt(std::string_view key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* v = std::get_if<int>(&it->second)) return *v;
    return fallback;
}

std::string MemorySettings::GetString(std::string_view key, std::string_view fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(fallback);
    if (auto* v = std::get_if<std::string>(&it->second)) return *v;
    return std::string(fallback);
}

void MemorySettings::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
}

namespace {

// A prepared statement that finalises itself; keys and values are always bound,
// never spliced into the SQL. Failures are result codes, never exceptions.
class Statement {
public:
    // A failed prepare leaves stmt_ null and its code in rc_. Bind then does nothing and Step
    // returns that code, so callers need to check only the result of Step.
    Statement(sqlite3* db, const char* sql) : db_(db) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement& Bind(int i, std::string_view text) {
        // SQLITE_TRANSIENT makes SQLite copy the text, so the view need not outlive this call.
        if (stmt_) sqlite3_bind_text(stmt_, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& Bind(int i, int value) {
        if (stmt_) sqlite3_bind_int(stmt_, i, value);
        return *this;
    }
    // SQLITE_ROW, SQLITE_DONE or the error.
    int Step() {
        if (!stmt_) return rc_;
        rc_ = sqlite3_step(stmt_);
        return rc_;
    }
    bool ok() const { return rc_ == SQLITE_OK || rc_ == SQLITE_ROW || rc_ == SQLITE_DONE; }
    int rc() const { return rc_; }
    std::string error() const { return sqlite3_errmsg(db_); }
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
    int rc_ = SQLITE_OK;
};

// Runs a statement to its end; the first row's first column, if any, in `first`.
int Run(sqlite3* db, const char* sql, std::string* first = nullptr) {
    Statement s(db, sql);
    int rc;
    while ((rc = s.Step()) == SQLITE_ROW)
        if (first && first->empty() && sqlite3_column_text(s.get(), 0))
            *first = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0));
    // SQLITE_DONE is turned into SQLITE_OK so that callers have one success value to compare with;
    // an error from prepare or step passes through unchanged.
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Whole 64-bit integers (and reals, from another writer) into the game's 32 bits.
int ClampedInt(sqlite3_stmt* s, int column, bool& ok) {
    // `ok` tells the caller whether the column held a number. 3000000000 comes back as 2147483647,
    // and a real such as 2.9 is cut to 2.
    ok = true;
    switch (sqlite3_column_type(s, column)) {
        case SQLITE_INTEGER: {
            sqlite3_int64 v = sqlite3_column_int64(s, column);
            return static_cast<int>(std::clamp<sqlite3_int64>(v, std::numeric_limits<int>::min(),
                                                              std::numeric_limits<int>::max()));
        }
        case SQLITE_FLOAT: {
            double v = sqlite3_column_double(s, column);
            // Clamping leaves NaN as it is, and casting that to int is undefined, so it counts as
            // no number.
            if (std::isnan(v)) break;
            return static_cast<int>(std::clamp<double>(v, std::numeric_limits<int>::min(),
                                                       std::numeric_limits<int>::max()));
        }
    }
    // Text, blob and NULL columns end here; callers then look at the text column.
    ok = false;
    return 0;
}

// The low byte is the primary result code. TryOpen turns extended codes on, so
// SQLITE_BUSY_SNAPSHOT arrives as 517, and 517 & 0xff is 5, SQLITE_BUSY.
bool Busy(int rc) { return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED; }
bool Damaged(int rc) { return (rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB; }
bool Unwritable(int rc) { return (rc & 0xff) == SQLITE_READONLY || (rc & 0xff) == SQLITE_PERM; }

std::string Stamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

}  // namespace

// Open must come first: it decides mode_ and sets db_, and only a store that can be written gets a
// checkpointer.
SqliteSettings::SqliteSettings(const std::filesystem::path& file, Options options)
    : file_(file), options_(options) {
    Open();
    if (mode_ == Mode::Stored) checkpointer_ = std::make_unique<Checkpointer>(file_, db_);
}

SqliteSettings::~SqliteSettings() { Close(); }

void SqliteSettings::Close() {
    // The checkpointer goes first because it was given db_, which is closed below. The Flush that
    // follows then finds the pointer null and skips its nudge.
    checkpointer_.reset();
    if (mode_ == Mode::Stored) Flush();
    // After a successful flush nothing is left. In the other two modes nothing ever leaves
    // pending_, so each key written or deleted since opening is listed.
    if (auto keys = unsavedKeys(); !keys.empty()) {
        std::string list;
        for (auto& k : keys) list += (list.empty() ? "" : ", ") + k;
        Report(mode_ == Mode::Stored
                   ? fmt::format("Settings: could not save {} to {} ({})", list, file_.string(), failure_)
                   : fmt::format("Settings: not saved (the store is not writable): {}", list));
    }
    sqlite3_close(db_);  // the last connection checkpoints and removes the log
    db_ = nullptr;
    if (!log_)
        for (auto& r : reports_) std::fprintf(stderr, "lifeguard: %s\n", r.c_str());
}

// One attempt: open, set up, check. On failure the connection is closed again
// and the result code says what kind of failure it was.
int SqliteSettings::TryOpen(std::string& why) {
    int rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // The message belongs to the connection, so it is copied into `why` before the close. SQLite
    // usually hands back a handle even when opening fails, and that one must be closed too.
    auto fail = [&](int code) {
        why = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        return code;
    };
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_extended_result_codes(db_, 1);
    // SQLite may open a write-protected file for reading although writing was asked for, and still
    // report success, so the connection itself is asked.
    if (sqlite3_db_readonly(db_, "main") == 1) {
        sqlite3_close(db_);
        db_ = nullptr;
        why = "read-only";
        return SQLITE_READONLY;
    }
    sqlite3_busy_timeout(db_, static_cast<int>(options_.busyWait.count()));
    std::string journal;
    if ((rc = Run(db_, "PRAGMA journal_mode=WAL", &journal)) != SQLITE_OK) return fail(rc);
    if (journal != "wal") {
        why = "cannot keep a write-ahead log (journal mode " + journal + ")";
        sqlite3_close(db_);
        db_ = nullptr;
        return SQLITE_READONLY;
    }
    if ((rc = Run(db_, "PRAGMA synchronous=NORMAL")) != SQLITE_OK) return fail(rc);
    if ((rc = Run(db_, "PRAGMA wal_autocheckpoint=0")) != SQLITE_OK) return fail(rc);  // the worker does it
    if ((rc = Run(db_, "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY, int_value INTEGER, "
                       "text_value TEXT)")) != SQLITE_OK)
        return fail(rc);
    std::string check;
    // Damage is reported as result rows while the statement itself succeeds. A sound file gives
    // the single row "ok"; otherwise the first row becomes the reason shown to the player.
    if ((rc = Run(db_, "PRAGMA quick_check", &check)) != SQLITE_OK) return fail(rc);
    if (check != "ok") {
        sqlite3_close(db_);
        db_ = nullptr;
        why = check;
        return SQLITE_CORRUPT;
    }
    return SQLITE_OK;
}

// Repeats TryOpen until it succeeds or a fallback is chosen. A locked file is tried again until
// the deadline, a damaged one is moved away once, an unwritable one is read into memory, and the
// rest leaves memory alone.
void SqliteSettings::Open() {
    std::error_code ec;
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
    const auto deadline = std::chrono::steady_clock::now() + options_.openWait;
    std::minstd_rand jitter(std::random_device{}());
    bool movedOnce = false;
    for (;;) {
        std::string why;
        const int rc = TryOpen(why);
        // mode_ is Stored from its initialiser, so success has nothing to set.
        if (rc == SQLITE_OK) return;
        if (Busy(rc) && std::chrono::steady_clock::now() < deadline) {
            // Waits 5 to 24 ms; the random part keeps two programs from retrying in step.
            std::this_thread::sleep_for(std::chrono::milliseconds(5 + jitter() % 20));
            continue;
        }
        // At most one file is moved per opening. If the fresh file also looks damaged, or the
        // rename failed and left movedAside_ empty, control falls through to MemoryOnly.
        if (Damaged(rc) && !movedOnce) {
            movedOnce = true;
            MoveAside();
            if (!movedAside_.empty()) {
                Report(fmt::format("Settings: {} was damaged ({}); it is now {}, and a fresh store begins",
                                   file_.string(), why, movedAside_.string()));
                continue;
            }
        }
        std::error_code exists;
        if (Unwritable(rc) && std::filesystem::exists(file_, exists)) {
            LoadReadOnly();
            return;
        }
        mode_ = Mode::MemoryOnly;
        Report(fmt::format("Settings: cannot use {} ({}); playing on, but nothing will be saved", file_.string(),
                           why));
        return;
    }
}

// The damaged file and its log go aside under a dated name, never deleted.
void SqliteSettings::MoveAside() {
    std::filesystem::path aside = file_;
    aside += ".damaged-" + Stamp();
    // A name already taken gets a number: first the plain stamp, then the stamp with -2, then -3,
    // so an earlier damaged file is not overwritten.
    for (int n = 2; std::filesystem::exists(aside); ++n) {
        aside = file_;
        aside += fmt::format(".damaged-{}-{}", Stamp(), n);
    }
    std::error_code ec;
    std::filesystem::rename(file_, aside, ec);
    // movedAside_ stays empty here, which is how Open learns that the file is still in place.
    if (ec) return;
    movedAside_ = aside;
    // SQLite finds a log by the database's name plus a suffix, so the moved log must follow the
    // new name, and none may stay to be taken for the fresh file's. A part that does not exist
    // just sets ec.
    for (const char* part : {"-wal", "-journal"}) {
        auto from = file_, to = aside;
        from += part;
        to += part;
        std::filesystem::rename(from, to, ec);
    }
    auto shm = file_;
    shm += "-shm";  // an index of the log, rebuilt from it
    std::filesystem::remove(shm, ec);
}

// A file that cannot be written: its values are read into memory.
void SqliteSettings::LoadReadOnly() {
    mode_ = Mode::ReadOnly;
    sqlite3* db = nullptr;
    bool read = false;
    // A read-only file in write-ahead-log mode needs its index; immutable reads it without.
    for (const std::string& uri : {"file:" + file_.string() + "?mode=ro",
                                   "file:" + file_.string() + "?mode=ro&immutable=1"}) {
        if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
            // The statement lives inside this block so that it is finalised before sqlite3_close,
            // which refuses to close a connection with statements open.
            Statement s(db, "SELECT key, int_value, text_value FROM settings");
            int rc;
            while ((rc = s.Step()) == SQLITE_ROW) {
                // The length comes from SQLite, so a key containing a zero byte is kept whole.
                std::string key(reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0)),
                                static_cast<std::size_t>(sqlite3_column_bytes(s.get(), 0)));
                bool isInt = false;
                int v = ClampedInt(s.get(), 1, isInt);
                if (isInt)
                    memory_.SetInt(key, v);
                else if (auto* t = sqlite3_column_text(s.get(), 2))
                    memory_.SetString(key, std::string(reinterpret_cast<const char*>(t),
                                                       static_cast<std::size_t>(sqlite3_column_bytes(s.get(), 2))));
            }
            // Only a scan that reached the end counts. A partial copy is thrown away below before
            // the next URI is tried, so values from two attempts never mix.
            read = rc == SQLITE_DONE;
        }
        sqlite3_close(db);
        db = nullptr;
        if (read) break;
        memory_ = MemorySettings{};
    }
    Report(read ? fmt::format("Settings: {} is read-only; playing with its values, but nothing will be saved",
                              file_.string())
                : fmt::format("Settings: {} can be neither written nor read; playing on, but nothing will be saved",
                              file_.string()));
}

// Each is about the player's own records, so it goes to the terminal as well as the log.
void SqliteSettings::Report(std::string text) const {
    // Const because ReadRow, itself const, also reports; reports_ is mutable for the same reason.
    if (log_)
        log_->WriteWarning(text);
    else
        reports_.push_back(std::move(text));
}

// Hands over the waiting texts in the order they were made, then clears them so none is repeated.
// The log is kept by pointer and Close may still write to it, so it must outlive the store.
void SqliteSettings::ReportTo(Log& log) {
    log_ = &log;
    for (auto& r : reports_) log.WriteWarning(r);
    reports_.clear();
}

std::vector<std::string> SqliteSettings::unsavedKeys() const {
    std::vector<std::string> out;
    for (auto& [k, v] : pending_) out.push_back(k);
    return out;
}

// ---- reads -----------------------------------------------------------------

bool SqliteSettings::ReadRow(std::string_view key, Value& out) const {
    // An unsaved value wins in every mode. An unsaved deletion hides the stored row, so the key
    // reads as absent before the row is gone.
    if (auto it = pending_.find(key); it != pending_.end()) {
        out = it->second;
        return !std::holds_alternative<Deleted>(out);
    }
    // memory_ holds what LoadReadOnly copied, and is empty in MemoryOnly mode.
    if (mode_ != Mode::Stored) {
        auto it = memory_.values_.find(key);
        if (it == memory_.values_.end()) return false;
        if (auto* i = std::get_if<int>(&it->second))
            out = *i;
        else
            out = std::get<std::string>(it->second);
        return true;
    }
    Statement s(db_, "SELECT int_value, text_value FROM settings WHERE key = ?1");
    s.Bind(1, key);
    const int rc = s.Step();
    if (rc == SQLITE_ROW) {
        bool isInt = false;
        // The integer column is tried first, then the text. A row with neither is treated as
        // Deleted, so the key reads as absent.
        int v = ClampedInt(s.get(), 0, isInt);
        if (isInt) {
            out = v;
        } else if (auto* t = sqlite3_column_text(s.get(), 1)) {
            out = std::string(reinterpret_cast<const char*>(t), static_cast<std::size_t>(sqlite3_column_bytes(s.get(), 1)));
        } else {
            out = Deleted{};
        }
        known_[std::string(key)] = out;
        return !std::holds_alternative<Deleted>(out);
    }
    if (rc == SQLITE_DONE) {
        // Without this, a later failed read would bring back a value that is no longer in the
        // table.
        known_.erase(std::string(key));
        return false;
    }
    // The last value seen stands in: a failed read must not look like no record.
    if (!readFailed_) {
        // Never reset, so failing reads are reported once in the store's lifetime, even if reads
        // work in between.
        readFailed_ = true;
        Report(fmt::format("Settings: cannot read {} ({}); using the values last seen", file_.string(), s.error()));
    }
    auto it = known_.find(key);
    if (it == known_.end()) return false;
    out = it->second;
    return !std::holds_alternative<Deleted>(out);
}

int SqliteSettings::GetInt(std::string_view key, int fallback) const {
    Value v;
    if (!ReadRow(key, v)) return fallback;
    if (auto* i = std::get_if<int>(&v)) return *i;
    return fallback;
}

std::string SqliteSettings::GetString(std::string_view key, std::string_view fallback) const {
    Value v;
    if (!ReadRow(key, v)) return std::string(fallback);
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    return std::string(fallback);
}

// True for a value of either type, so GetInt can still give its fallback for a key that exists as
// a string.
bool SqliteSettings::HasKey(std::string_view key) const {
    Value v;
    return ReadRow(key, v);
}

// ---- writes ----------------------------------------------------------------

void SqliteSettings::SetInt(std::string_view key, int value) { Write(key, value); }
void SqliteSettings::SetString(std::string_view key, std::string_view value) { Write(key, std::string(value)); }
void SqliteSettings::DeleteKey(std::string_view key) { Write(key, Deleted{}); }

// The value enters pending_ before any attempt to save, so a failure loses nothing. A second write
// to the same key replaces the first, and only the latest is sent.
void SqliteSettings::Write(std::string_view key, Value value) {
    pending_.insert_or_assign(std::string(key), std::move(value));
    if (mode_ == Mode::Stored && together_ == 0) Flush();
}

// The writes wait in pending_ (where reads find them) and go in Flush's one transaction.
void SqliteSettings::Together(const std::function<void()>& writes) {
    // The count allows nesting: an inner call ending takes it from 2 to 1 and saves nothing, the
    // outer one takes it to 0 and flushes. Being a destructor, this also runs when `writes`
    // throws, so what was written before the throw is saved.
    struct Hold {
        SqliteSettings& s;
        explicit Hold(SqliteSettings& settings) : s(settings) { ++s.together_; }
        ~Hold() {
            if (--s.together_ == 0 && s.mode_ == Mode::Stored) s.Flush();
        }
    } hold(*this);
    writes();
}

// Everything unsaved in one transaction; on failure it all stays for the next try.
bool SqliteSettings::Flush() {
    if (pending_.empty() || !db_) return true;
    // IMMEDIATE takes the write lock at once, so another program's lock shows up here and not
    // halfway through the rows.
    int rc = Run(db_, "BEGIN IMMEDIATE");
    for (auto it = pending_.begin(); rc == SQLITE_OK && it != pending_.end(); ++it) {
        const auto& [key, value] = *it;
        if (std::holds_alternative<Deleted>(value)) {
            Statement s(db_, "DELETE FROM settings WHERE key = ?1");
            rc = s.Bind(1, key).Step();
        } else if (auto* i = std::get_if<int>(&value)) {
            // Each upsert clears the other column. If an old integer stayed beside a new string,
            // ReadRow would find the integer first.
            Statement s(db_, "INSERT INTO settings (key, int_value, text_value) VALUES (?1, ?2, NULL) "
                             "ON CONFLICT(key) DO UPDATE SET int_value = excluded.int_value, text_value = NULL");
            rc = s.Bind(1, key).Bind(2, *i).Step();
        } else {
            Statement s(db_, "INSERT INTO settings (key, int_value, text_value) VALUES (?1, NULL, ?2) "
                             "ON CONFLICT(key) DO UPDATE SET text_value = excluded.text_value, int_value = NULL");
            rc = s.Bind(1, key).Bind(2, std::get<std::string>(value)).Step();
        }
        // A finished statement gives SQLITE_DONE, but the loop goes on only while rc is SQLITE_OK.
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    if (rc == SQLITE_OK) rc = Run(db_, "COMMIT");
    if (rc != SQLITE_OK) {
        // Copied before the rollback, which would replace the connection's message.
        std::string why = sqlite3_errmsg(db_);
        // Autocommit is off only while a transaction is open. After a failed BEGIN, or an error on
        // which SQLite rolled back by itself, there is nothing to undo.
        if (!sqlite3_get_autocommit(db_)) Run(db_, "ROLLBACK");
        // An empty failure_ marks the first failure of a run, so later ones update the reason
        // without another report.
        if (failure_.empty())
            Report(fmt::format("Settings: cannot save to {} ({}); keeping the values in memory and trying again",
                               file_.string(), why));
        failure_ = why;
        return false;
    }
    // Deletions are remembered too, so if a later read fails, a deleted key still reads as absent.
    for (auto& [key, value] : pending_) known_.insert_or_assign(key, std::move(value));
    pending_.clear();
    if (!failure_.empty()) {
        Report(fmt::format("Settings: saving to {} works again", file_.string()));
        failure_.clear();
    }
    if (checkpointer_) checkpointer_->Nudge();
    return true;
}

// Every write was saved as it came (or waits for the next one): what is left
// is the checkpoint, off this thread.
void SqliteSettings::Save() {
    if (checkpointer_) checkpointer_->Nudge();
}

}  // namespace engine
