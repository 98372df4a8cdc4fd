#pragma once
#include <memory>

#include "platform/Component.hpp"
#include "platform/Ref.hpp"

namespace content {

// A field reference to a component, as the scenes fill behaviours' fields.
template <class T>
engine::Ref<T> RefTo(T& component) {
    return engine::Ref<T>(std::static_pointer_cast<T>(component.shared_from_this()));
}

}  // namespace content
