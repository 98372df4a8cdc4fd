#include "platform/audio/ClipRenderWorkers.hpp"

namespace engine {

// No threads in the page: the clip renders on the main thread when it is first heard.
void QueueClipRender(std::shared_ptr<ClipSamples::Deferred>) {}

}  // namespace engine
