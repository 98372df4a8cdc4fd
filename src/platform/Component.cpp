/*
 * Reaches the engine and transform through the owning object, and signals an enabled change only
 * when the value differs.
 */
#include "platform/Component.hpp"

#include "platform/GameObject.hpp"

namespace engine {

Transform& Component::transform() const { return owner_->transform(); }
Engine& Component::engine() const { return owner_->engine(); }

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    OnEnabledChanged();
}

}  // namespace engine
