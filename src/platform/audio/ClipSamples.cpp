/*
 * Samples come from a shared Deferred while deferred_ is set, otherwise from given_. Copies of a
 * ClipSamples share that Deferred, so one render serves them all. Before the first write, edit
 * copies the result into given_ and lets go of the Deferred, so the other copies keep their
 * samples.
 */
#include "platform/audio/ClipSamples.hpp"

#include "platform/audio/ClipRenderWorkers.hpp"

namespace engine {

namespace {

std::atomic<bool> renderAheadOnDefer{false};

}  // namespace

const std::vector<float>& ClipSamples::Deferred::Get() {
    std::call_once(once, [this] {
        result = render();
        result.resize(count);  // a render that miscounted still gives the length promised
        render = nullptr;
        // Pairs with the acquire loads in ready and RenderAhead: whoever sees true also sees the
        // finished result.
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
    // Comes last because a worker may call Get at once and needs count and render set.
    if (renderAheadOnDefer.load()) RenderAhead();
}

void ClipSamples::RenderAhead() const {
    if (deferred_ && !deferred_->done.load(std::memory_order_acquire)) QueueClipRender(deferred_);
}

void ClipSamples::SetRenderAheadOnDefer(bool on) { renderAheadOnDefer.store(on); }

bool ClipSamples::ready() const { return !deferred_ || deferred_->done.load(std::memory_order_acquire); }

const std::vector<float>& ClipSamples::get() const { return deferred_ ? deferred_->Get() : given_; }

std::vector<float>& ClipSamples::edit() {
    if (deferred_) {
        given_ = deferred_->Get();
        deferred_.reset();
    }
    return given_;
}

}  // namespace engine
