#pragma once
#include <memory>

#include "platform/audio/ClipSamples.hpp"

namespace engine {

// Renders a deferred clip ahead of its first use. The desktop build hands it to a
// few background threads (ClipRenderWorkersNative.cpp); the browser build has no
// threads, and a clip is rendered when it is first read (ClipRenderWorkersWeb.cpp).
void QueueClipRender(std::shared_ptr<ClipSamples::Deferred> clip);

}  // namespace engine
