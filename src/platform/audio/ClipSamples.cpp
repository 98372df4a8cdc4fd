/*
 * Holds a clip's samples either as a given vector or as a shared deferred render, and runs queued
 * renders on background threads. Readers and workers both end in Deferred::Get, where the first to
 * arrive renders and the others wait or find the result. The done flag lets ready answer without
 * blocking.
 */
#include "platform/audio/ClipSamples.hpp"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <thread>

namespace engine {

namespace {

std::atomic<bool> renderAheadOnDefer{false};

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
                // Half the hardware threads, between 1 and 4: 6 gives 3, 16 gives 4, and an
                // unknown count, reported as 0, gives 1.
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
            // Called outside the lock, so a long render holds up neither Queue nor the other
            // workers.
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

const std::vector<float>& ClipSamples::Deferred::Get() {
    std::call_once(once, [this] {
        result = render();
        result.resize(count);  // a render that miscounted still gives the length promised
        render = nullptr;
        // Stored last with release, so a thread that sees done through an acquire load also sees
        // the finished result.
        done.store(true, std::memory_order_release);
    });
    return result;
}

ClipSamples& ClipSamples::operator=(std::vector<float> given) {
    deferred_.reset();
    given_ = std::move(given);
    return *this;
}

void ClipSamples::Defer(std::size_t count, Render render) {
    given_.clear();
    deferred_ = std::make_shared<Deferred>();
    deferred_->count = count;
    deferred_->render = std::move(render);
    if (renderAheadOnDefer.load()) RenderAhead();
}

void ClipSamples::RenderAhead() const {
    // A clip may be queued more than once before it is done; the later Get calls just return the
    // result.
    if (deferred_ && !deferred_->done.load(std::memory_order_acquire)) Workers::Instance().Queue(deferred_);
}

void ClipSamples::SetRenderAheadOnDefer(bool on) { renderAheadOnDefer.store(on); }

bool ClipSamples::ready() const { return !deferred_ || deferred_->done.load(std::memory_order_acquire); }

const std::vector<float>& ClipSamples::get() const { return deferred_ ? deferred_->Get() : given_; }

std::vector<float>& ClipSamples::edit() {
    if (deferred_) {
        // Copied, not moved: copies of this ClipSamples share the same Deferred and may still read
        // it.
        given_ = deferred_->Get();
        deferred_.reset();
    }
    return given_;
}

}  // namespace engine
