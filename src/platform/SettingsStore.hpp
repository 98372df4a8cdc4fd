#pragma once
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;

namespace engine {

class Log;

// The device's settings store: integers and strings by key.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    virtual int GetInt(std::string_view key, int fallback = 0) const = 0;
    virtual std::string GetString(std::string_view key, std::string_view fallback = "") const = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual bool HasKey(std::string_view key) const = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void Save() = 0;  // flush to the device
    // The writes `writes` makes reach the device together or not at all (one
    // transaction): a process killed between two of them keeps neither. Reads
    // inside see them at once. A store that writes nowhere just runs them.
    virtual void Together(const std::function<void()>& writes) { writes(); }
    // Where the store tells what the player should know (a damaged file moved
    // aside, values that could not be saved); it keeps what it had to say until then.
    virtual void ReportTo(Log& /*log*/) {}
};

// For tests and for runs that must leave the device alone.
class MemorySettings : public SettingsStore {
public:
    int GetInt(std::string_view key, int fallback = 0) const override;
    std::string GetString(std::string_view key, std::string_view fallback = "") const override;
    void SetInt(std::string_view key, int value) override { values_[std::string(key)] = value; }
    void SetString(std::string_view key, std::string_view value) override { values_[std::string(key)] = std::string(value); }
    bool HasKey(std::string_view key) const override { return values_.find(key) != values_.end(); }
    void DeleteKey(std::string_view key) override;
    void Save() override {}

private:
    friend class SqliteSettings;
    std::map<std::string, std::variant<int, std::string>, std::less<>> values_;
};

// SQLite on the device, and what it does under faults:
// - Each write is its own transaction in the write-ahead log with synchronous
//   NORMAL: once a write has returned it survives the process being killed
//   (a power cut may lose the last ones). Nothing on the caller's thread syncs
//   to disk: checkpoints run on a worker thread, and at close.
// - A write that fails (the file locked by another program beyond the busy
//   wait, the disk full) never throws: the first failure is reported, the value
//   is kept in memory (reads see it), every later write and the close try to
//   save it again, and the close reports the keys that could still not be saved.
// - Opening waits and tries again while the file is locked (another program
//   creating it at the same moment), for up to `openWait`.
// - A damaged file (not a database, corrupt pages, cut short) is renamed
//   NAME.damaged-YYYYMMDD-HHMMSS, with its log, and a fresh store starts; both
//   names are reported. A file that cannot be written (read-only) is read into
//   memory: play goes on with its values, and nothing is saved (reported).
// - Integers are read whole and clamped to 32 bits, so a value written by
//   something else never comes back wrapped.
// Reports go to the log given to ReportTo, once each; made before, they wait
// for it; at close without one, they go to standard error.
class SqliteSettings : public SettingsStore {
public:
    struct Options {
        std::chrono::milliseconds busyWait{100};   // a write waits this long for a lock
        std::chrono::milliseconds openWait{10000};  // opening tries again for this long
    };
    enum class Mode { Stored, ReadOnly, MemoryOnly };

    explicit SqliteSettings(const std::filesystem::path& file) : SqliteSettings(file, Options{}) {}
    SqliteSettings(const std::filesystem::path& file, Options options);
    ~SqliteSettings() override;
    SqliteSettings(const SqliteSettings&) = delete;
    SqliteSettings& operator=(const SqliteSettings&) = delete;

    int GetInt(std::string_view key, int fallback = 0) const override;
    std::string GetString(std::string_view key, std::string_view fallback = "") const override;
    void SetInt(std::string_view key, int value) override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void Save() override;
    void Together(const std::function<void()>& writes) override;
    void ReportTo(Log& log) override;

    Mode mode() const { return mode_; }
    std::vector<std::string> unsavedKeys() const;
    const std::filesystem::path& movedAside() const { return movedAside_; }  // empty: nothing was

private:
    class Checkpointer;
    struct Deleted {};
    using Value = std::variant<int, std::string, Deleted>;

    void Open();
    int TryOpen(std::string& why);
    void MoveAside();
    void LoadReadOnly();
    void Write(std::string_view key, Value value);
    bool Flush();
    bool ReadRow(std::string_view key, Value& out) const;
    void Report(std::string text) const;
    void Close();

    std::filesystem::path file_;
    Options options_;
    Mode mode_ = Mode::Stored;
    sqlite3* db_ = nullptr;
    MemorySettings memory_;                                 // the values, when nothing is stored
    std::map<std::string, Value, std::less<>> pending_;     // written, not yet saved
    mutable std::map<std::string, Value, std::less<>> known_;  // last seen, for a read that fails
    std::filesystem::path movedAside_;
    std::string failure_;                                   // why saving fails now; empty: it works
    int together_ = 0;                                      // inside Together: writes wait for its end
    mutable bool readFailed_ = false;
    mutable std::vector<std::string> reports_;              // waiting for a log
    Log* log_ = nullptr;
    std::unique_ptr<Checkpointer> checkpointer_;
};

}  // namespace engine
