#include "platform/SettingsCheckpointer.hpp"

#include <sqlite3.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace engine {

// Checkpoints the write-ahead log into the database on its own thread and
// connection, so the syncs they need never hold up a frame.
struct SqliteSettings::Checkpointer::Work {
    explicit Work(std::filesystem::path file) : file_(std::move(file)), thread_([this] { Loop(); }) {}
    ~Work() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }
    void Nudge() {
        {
            std::lock_guard lock(mutex_);
            due_ = true;
        }
        wake_.notify_one();
    }

    void Loop() {
        sqlite3* db = nullptr;
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return due_ || stop_; });
            if (stop_) break;
            due_ = false;
            lock.unlock();
            if (!db && sqlite3_open_v2(file_.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
                sqlite3_close(db);
                db = nullptr;
            }
            // Passive: it takes what it can and never blocks the game's writes.
            // A failure leaves the log as it is, which loses nothing.
            if (db) sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
            lock.lock();
        }
        lock.unlock();
        sqlite3_close(db);
    }

    std::filesystem::path file_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool due_ = false;
    bool stop_ = false;
    std::thread thread_;
};

SqliteSettings::Checkpointer::Checkpointer(std::filesystem::path file, sqlite3* const&)
    : work_(std::make_unique<Work>(std::move(file))) {}

SqliteSettings::Checkpointer::~Checkpointer() = default;

void SqliteSettings::Checkpointer::Nudge() { work_->Nudge(); }

}  // namespace engine
