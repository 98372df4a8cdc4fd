#include "platform/audio/ClipRenderWorkers.hpp"

#include <emscripten.h>

#include <algorithm>
#include <deque>

namespace engine {

namespace {

// No threads in the page: clips render on the main thread, one per task of the
// browser's own (between animation frames, never inside one), oldest first; a
// clip asked for again (it is to be heard now and is not ready) goes first.
// The sound system starts a held sound on the first frame after its clip is ready.
std::deque<std::shared_ptr<ClipSamples::Deferred>> queue;

void RenderNext(void*) {
    while (!queue.empty()) {
        std::shared_ptr<ClipSamples::Deferred> d = std::move(queue.front());
        queue.pop_front();
        if (d->done.load()) continue;
        d->Get();
        break;
    }
    if (!queue.empty()) emscripten_async_call(RenderNext, nullptr, 0);
}

}  // namespace

void QueueClipRender(std::shared_ptr<ClipSamples::Deferred> clip) {
    const bool idle = queue.empty();
    if (std::erase(queue, clip))
        queue.push_front(std::move(clip));
    else
        queue.push_back(std::move(clip));
    if (idle) emscripten_async_call(RenderNext, nullptr, 0);
}

}  // namespace engine
