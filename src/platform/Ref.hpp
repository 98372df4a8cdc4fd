#pragma once
#include <memory>

namespace engine {

// A reference to a scene object or component that knows when its target is gone.
// Game code keeps these in fields: a destroyed target reads as null, never dangles.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const std::shared_ptr<T>& p) : weak_(p), target_(p.get()) {}
    template <class U>
    Ref(const Ref<U>& other) : weak_(other.weak()), target_(other.get()) {}

    // The scene keeps the target alive: asked many times a frame, whether it is
    // still there is one read of its count (no lock taken and let go).
    T* get() const { return weak_.expired() ? nullptr : target_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return !weak_.expired(); }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    const std::weak_ptr<T>& weak() const { return weak_; }
    void reset() {
        weak_.reset();
        target_ = nullptr;
    }

private:
    std::weak_ptr<T> weak_;
    T* target_ = nullptr;
};

}  // namespace engine
