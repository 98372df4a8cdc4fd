/*
 * Deferred clips wait in one mutex-guarded queue, which threads started by the first request empty
 * from the front. Each thread calls Get on its clip outside the lock, so a long render holds up
 * neither callers nor the other threads. The queue's shared pointer keeps a render alive even
 * after its ClipSamples has let go of it.
 */
#include "platform/audio/ClipRenderWorkers.hpp"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

namespace {

// A few threads that render queued clips, oldest first. Renders not begun when
// the program ends are dropped; one under way is finished.
class Workers {
public:
    static Workers& Instance() {
        static Workers w;
        return w;
    }
    void Queue(std::shared_ptr<ClipSamples::Deferred> d) {
        {
            std::lock_guard lock(mutex_);
            if (threads_.empty()) {
                // An unknown core count is reported as 0 and still gives one thread; 6 gives 3,
                // and 16 gives 8, cut to 4.
                const unsigned n = std::clamp(std::thread::hardware_concurrency() / 2, 1u, 4u);
                for (unsigned i = 0; i < n; ++i) threads_.emplace_back([this] { Work(); });
            }
            queue_.push_back(std::move(d));
        }
        wake_.notify_one();
    }
    ~Workers() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
            queue_.clear();
        }
        wake_.notify_all();
        // A thread inside Get sees stop_ only after its render, so a join can last that long.
        for (auto& t : threads_) t.join();
    }

private:
    void Work() {
        for (;;) {
            std::shared_ptr<ClipSamples::Deferred> d;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [&] { return stop_ || !queue_.empty(); });
                if (stop_) return;
                d = std::move(queue_.front());
                queue_.pop_front();
            }
            d->Get();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::shared_ptr<ClipSamples::Deferred>> queue_;
    std::vector<std::thread> threads_;
    bool stop_ = false;
};

}  // namespace

void QueueClipRender(std::shared_ptr<ClipSamples::Deferred> clip) { Workers::Instance().Queue(std::move(clip)); }

}  // namespace engine
