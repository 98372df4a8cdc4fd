#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;

namespace engine {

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
    std::map<std::string, std::variant<int, std::string>, std::less<>> values_;
};

// SQLite on the device. Every write is its own durable transaction, so a write
// that has returned survives the process being killed at any moment after.
class SqliteSettings : public SettingsStore {
public:
    explicit SqliteSettings(const std::filesystem::path& file);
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

private:
    void Exec(const char* sql);
    sqlite3* db_ = nullptr;
};

}  // namespace engine
