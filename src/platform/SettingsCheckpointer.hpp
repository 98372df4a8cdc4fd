#pragma once
#include <filesystem>
#include <memory>

#include "platform/SettingsStore.hpp"

struct sqlite3;

namespace engine {

// Moves the write-ahead log into the database after writes. The desktop build does
// it on a thread and connection of its own, so the syncs never hold up a frame
// (SettingsCheckpointerNative.cpp); the browser build has no threads and does it on
// the store's own connection, right away (SettingsCheckpointerWeb.cpp).
class SqliteSettings::Checkpointer {
public:
    // `own` is the store's connection, read at each nudge (it may be reopened).
    Checkpointer(std::filesystem::path file, sqlite3* const& own);
    ~Checkpointer();
    Checkpointer(const Checkpointer&) = delete;
    Checkpointer& operator=(const Checkpointer&) = delete;
    void Nudge();

private:
    struct Work;
    std::unique_ptr<Work> work_;
};

}  // namespace engine
