#pragma once
#include <memory>

namespace engine {

class Engine;
class GameObject;
class Transform;

// Anything attached to a scene object. The engine's own components (bodies,
// colliders, sprites, agents...) register with their systems in OnAttached and
// leave them in OnDetached.
class Component : public std::enable_shared_from_this<Component> {
public:
    virtual ~Component() = default;
    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Engine& engine() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    // Asked many times a frame: defined inline in GameObject.hpp.
    inline bool isActiveAndEnabled() const;
    bool destroyRequested() const { return destroyRequested_; }

protected:
    virtual void OnAttached() {}
    virtual void OnDetached() {}
    virtual void OnEnabledChanged() {}
    // The object has just gained a behaviour that handles trigger entries and
    // that listens to more than its others did (its first one, or new tags).
    virtual void OnObjectTriggerInterestGrew() {}
    // The object's tag was just given a new value.
    virtual void OnObjectRetagged() {}

private:
    friend class Engine;
    friend class GameObject;
    friend class Scene;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool destroyRequested_ = false;
    bool isBehaviour_ = false;  // known from its type when added: no cast needed to ask
    bool handlesTriggerEntries_ = false;  // a behaviour whose class has an OnTriggerEnter; from its type too
    bool gone_ = false;         // destroyed: being dropped from the scene's lists
};

}  // namespace engine
