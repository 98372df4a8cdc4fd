#pragma once
#include <memory>

#include "platform/GameObject.hpp"
#include "platform/Ref.hpp"

// A field reference to a component of the object's own, as the creatures take
// their agent, body and animator on create; empty when the object has none.
template <class T>
engine::Ref<T> Propio(engine::GameObject& o) {
    T* c = o.GetComponent<T>();
    return c ? engine::Ref<T>(std::static_pointer_cast<T>(c->shared_from_this())) : engine::Ref<T>();
}
