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
    Ref(const std::shared_ptr<T>& p) : weak_(p) {}
    template <class U>
    Ref(const Ref<U>& other) : weak_(other.weak()) {}

    T* get() const { return weak_.lock().get(); }  // the scene keeps the target alive
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return !weak_.expired(); }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    const std::weak_ptr<T>& weak() const { return weak_; }
    void reset() { weak_.reset(); }

private:
    std::weak_ptr<T> weak_;
};

}  // namespace engine
