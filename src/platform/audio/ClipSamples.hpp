#pragma once
#include <atomic>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {

// A clip's samples: given at once, or deferred, that is, made by a render
// function the first time they are read (its length is known before). Reading a
// deferred clip renders it on the reader's thread unless a worker already has;
// `RenderAhead` hands it to the background workers, so that by the time it is
// heard it is ready. Synthesis thus stays off start-up: a headless run, which
// only needs lengths, never renders at all. The render runs once, whoever asks.
class ClipSamples {
public:
    using Render = std::function<std::vector<float>()>;

    ClipSamples() = default;
    ClipSamples(std::vector<float> given) : given_(std::move(given)) {}  // NOLINT: a clip's samples, given
    ClipSamples(std::initializer_list<float> given) : given_(given) {}
    ClipSamples& operator=(std::vector<float> given);

    // Deferred: `count` samples, made by `render` when first needed.
    void Defer(std::size_t count, Render render);
    // Queues the render on the background workers (nothing if not deferred or done).
    void RenderAhead() const;
    // When on, every clip deferred from now on is queued at once (a sound device is in use).
    static void SetRenderAheadOnDefer(bool on);
    bool ready() const;  // readable without waiting

    // Reading (renders a deferred clip first, except for the size).
    std::size_t size() const { return deferred_ ? deferred_->count : given_.size(); }
    bool empty() const { return size() == 0; }
    const std::vector<float>& get() const;
    const float* data() const { return get().data(); }
    const float* begin() const { return get().data(); }
    const float* end() const { return get().data() + size(); }
    float operator[](std::size_t i) const { return get()[i]; }
    float front() const { return get().front(); }
    float back() const { return get().back(); }

    // Writing, for clips made by hand (a deferred clip is rendered and becomes given).
    std::vector<float>& edit();
    void assign(std::size_t n, float v) { edit().assign(n, v); }
    void resize(std::size_t n) { edit().resize(n); }
    float& operator[](std::size_t i) { return edit()[i]; }
    float* begin() { return edit().data(); }
    float* end() { return edit().data() + edit().size(); }

    struct Deferred {
        std::size_t count = 0;
        Render render;
        std::once_flag once;
        std::atomic<bool> done{false};
        std::vector<float> result;
        const std::vector<float>& Get();
    };

private:
    std::vector<float> given_;
    std::shared_ptr<Deferred> deferred_;
};

}  // namespace engine
