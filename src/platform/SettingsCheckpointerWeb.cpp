#include "platform/SettingsCheckpointer.hpp"

#include <emscripten.h>
#include <sqlite3.h>

namespace engine {

// One thread and one connection (the store's, in exclusive locking): the
// checkpoint runs at once on it, passive, so it never fails a write.
struct SqliteSettings::Checkpointer::Work {
    sqlite3* const& db;
};

SqliteSettings::Checkpointer::Checkpointer(std::filesystem::path, sqlite3* const& own)
    : work_(std::make_unique<Work>(Work{own})) {}

SqliteSettings::Checkpointer::~Checkpointer() = default;

void SqliteSettings::Checkpointer::Nudge() {
    if (work_->db) sqlite3_wal_checkpoint_v2(work_->db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    // The page keeps the data folder in the browser's own storage: a write is copied there soon after.
    EM_ASM(if (Module['persistData']) Module['persistData'](););
}

}  // namespace engine
