#include "platform/SettingsStore.hpp"

#include <sqlite3.h>

#include <stdexcept>

namespace engine {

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
// never spliced into the SQL.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string("settings store: ") + sqlite3_errmsg(db));
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement& Bind(int i, std::string_view text) {
        sqlite3_bind_text(stmt_, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& Bind(int i, int value) {
        sqlite3_bind_int(stmt_, i, value);
        return *this;
    }
    bool Step() {
        int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        throw std::runtime_error(std::string("settings store: ") + sqlite3_errmsg(sqlite3_db_handle(stmt_)));
    }
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace

SqliteSettings::SqliteSettings(const std::filesystem::path& file) {
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
    if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) {
        std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw std::runtime_error("settings store: cannot open " + file.string() + ": " + why);
    }
    sqlite3_busy_timeout(db_, 2000);
    Exec("PRAGMA journal_mode=WAL");
    Exec("PRAGMA synchronous=FULL");
    Exec("CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY, int_value INTEGER, text_value TEXT)");
}

SqliteSettings::~SqliteSettings() { sqlite3_close(db_); }

void SqliteSettings::Exec(const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        std::string why = err ? err : "unknown error";
        sqlite3_free(err);
        throw std::runtime_error("settings store: " + why);
    }
}

int SqliteSettings::GetInt(std::string_view key, int fallback) const {
    Statement s(db_, "SELECT int_value FROM settings WHERE key = ?1 AND int_value IS NOT NULL");
    s.Bind(1, key);
    return s.Step() ? sqlite3_column_int(s.get(), 0) : fallback;
}

std::string SqliteSettings::GetString(std::string_view key, std::string_view fallback) const {
    Statement s(db_, "SELECT text_value FROM settings WHERE key = ?1 AND text_value IS NOT NULL");
    s.Bind(1, key);
    if (!s.Step()) return std::string(fallback);
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0));
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(s.get(), 0)));
}

void SqliteSettings::SetInt(std::string_view key, int value) {
    Statement s(db_, "INSERT INTO settings (key, int_value, text_value) VALUES (?1, ?2, NULL) "
                     "ON CONFLICT(key) DO UPDATE SET int_value = excluded.int_value, text_value = NULL");
    s.Bind(1, key).Bind(2, value).Step();
}

void SqliteSettings::SetString(std::string_view key, std::string_view value) {
    Statement s(db_, "INSERT INTO settings (key, int_value, text_value) VALUES (?1, NULL, ?2) "
                     "ON CONFLICT(key) DO UPDATE SET text_value = excluded.text_value, int_value = NULL");
    s.Bind(1, key).Bind(2, value).Step();
}

bool SqliteSettings::HasKey(std::string_view key) const {
    Statement s(db_, "SELECT 1 FROM settings WHERE key = ?1");
    s.Bind(1, key);
    return s.Step();
}

void SqliteSettings::DeleteKey(std::string_view key) {
    Statement s(db_, "DELETE FROM settings WHERE key = ?1");
    s.Bind(1, key).Step();
}

void SqliteSettings::Save() { Exec("PRAGMA wal_checkpoint(FULL)"); }

}  // namespace engine
