#pragma once
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/Component.hpp"
#include "platform/ObjectLabel.hpp"
#include "platform/Ref.hpp"
#include "platform/Transform.hpp"

namespace engine {

class Behaviour;
class Collider;
class Engine;

// Whether a component of type T handles trigger entries: a behaviour whose class
// (or a base below Behaviour) overrides OnTriggerEnter. When that cannot be seen
// from here (an overload set, a private override) it is assumed to.
template <class T>
constexpr bool HandlesTriggerEntries() {
    if constexpr (!std::is_base_of_v<Behaviour, T>)
        return false;
    else if constexpr (requires { &T::OnTriggerEnter; })
        return !std::is_same_v<decltype(&T::OnTriggerEnter), void (Behaviour::*)(Collider&)>;
    else
        return true;
}

// The tags a behaviour of type T reacts to in its trigger entries, when the class
// that handles them says: a `TriggerTags() const` of its own, beside its
// OnTriggerEnter, listing every tag its handler looks for (other colliders'
// objects' tags). Nothing said (or said by another class than the handler's):
// any tag may matter to it.
template <class M>
struct MemberOf;
template <class C, class F>
struct MemberOf<F C::*> {
    using type = C;
};

template <class T>
constexpr bool DeclaresTriggerTags() {
    if constexpr (!HandlesTriggerEntries<T>())
        return false;
    else if constexpr (requires { &T::OnTriggerEnter; &T::TriggerTags; }) {
        using Handler = typename MemberOf<decltype(&T::OnTriggerEnter)>::type;
        using Teller = typename MemberOf<decltype(&T::TriggerTags)>::type;
        return std::is_same_v<Handler, Teller>;
    } else
        return false;
}

template <class T>
std::optional<std::span<const std::string_view>> TriggerTagsOf(const T& behaviour) {
    if constexpr (DeclaresTriggerTags<T>())
        return std::span<const std::string_view>(behaviour.TriggerTags());
    else
        return std::nullopt;
}

// The tags of a handler's table, for its TriggerTags: rows that each have a `tag`.
template <class Rows>
std::vector<std::string_view> TagsOfRows(const Rows& rows) {
    std::vector<std::string_view> tags;
    for (const auto& row : rows) tags.push_back(row.tag);
    return tags;
}

// What an object's behaviours react to in trigger entries, all of them together:
// every tag, or the ones listed. It only grows: a behaviour removed leaves it.
struct TriggerInterest {
    bool everyTag = false;
    std::vector<std::string_view> tags;  // the classes' own lists: they outlive every object
};

// Whether a component of type T has a frame step of its own: a behaviour whose
// class (or a base below Behaviour) overrides FrameStep. Assumed so when that
// cannot be seen from here. The others are not called each frame: theirs is empty.
template <class T>
constexpr bool StepsEachFrame() {
    if constexpr (!std::is_base_of_v<Behaviour, T>)
        return false;
    else if constexpr (requires { &T::FrameStep; })
        return !std::is_same_v<decltype(&T::FrameStep), void (Behaviour::*)()>;
    else
        return true;
}

// The same for the physics step: the others are not called at each step.
template <class T>
constexpr bool StepsEachPhysicsStep() {
    if constexpr (!std::is_base_of_v<Behaviour, T>)
        return false;
    else if constexpr (requires { &T::PhysicsStep; })
        return !std::is_same_v<decltype(&T::PhysicsStep), void (Behaviour::*)()>;
    else
        return true;
}

// A scene object: a name, a tag, an active flag, a transform and components.
// Created through the engine (CreateObject, Instantiate), never on its own.
class GameObject : public std::enable_shared_from_this<GameObject> {
public:
    GameObject(Engine& engine, std::string name);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    ObjectLabel name;
    ObjectLabel tag{this, ObjectLabel::Tag, "Untagged"};
    bool CompareTag(std::string_view t) const { return tag == t; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Engine& engine() const { return *engine_; }

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool on);

    bool destroyRequested() const { return destroyRequested_; }
    Ref<GameObject> ref() { return Ref<GameObject>(shared_from_this()); }
    long id() const { return id_; }

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_shared<T>(std::forward<Args>(args)...);
        T& ref = *c;
        c->isBehaviour_ = std::is_base_of_v<Behaviour, T>;
        c->handlesTriggerEntries_ = HandlesTriggerEntries<T>();
        std::optional<std::span<const std::string_view>> tags;
        if constexpr (HandlesTriggerEntries<T>()) tags = TriggerTagsOf<T>(ref);
        Attach(std::move(c), HandlesTriggerEntries<T>(), tags, StepsEachFrame<T>(), StepsEachPhysicsStep<T>());
        return ref;
    }
    // The first component that is a T and not on its way out. Answers are kept per
    // type (none found included) until a component comes or is marked to go.
    template <class T>
    T* GetComponent() const {
        const void* key = &kLookupKey<T>;
        for (const auto& [k, found] : lookups_)
            if (k == key) return static_cast<T*>(found);
        T* answer = nullptr;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyRequested()) {
                answer = t;
                break;
            }
        lookups_.emplace_back(key, answer);
        return answer;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyRequested()) out.push_back(t);
        return out;
    }
    // Depth first, this object included; switched-off objects are skipped unless asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        return FirstBelow<T>(includeInactive);
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() {
        for (Transform* t = &transform_; t; t = t->parent())
            if (auto* c = t->gameObject().GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }
    // Some behaviour of this object handles trigger entries (or once did: it stays so).
    bool listensForTriggers() const { return listensForTriggers_; }
    // The tags those behaviours react to (see TriggerTagsOf).
    const TriggerInterest& triggerInterest() const { return triggerInterest_; }

private:
    friend class Scene;
    friend class SceneIndex;
    friend class ObjectLabel;
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) {
        if (!includeInactive && !activeInHierarchy()) return;
        CollectBelow<T>(out, includeInactive);
    }
    // Below an object that counts, a child counts by its own flag: no walk up the
    // parents at every level.
    template <class T>
    void CollectBelow(std::vector<T*>& out, bool includeInactive) {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyRequested()) out.push_back(t);
        for (Transform* child : transform_.children())
            if (GameObject& g = child->gameObject(); includeInactive || g.active_) g.CollectBelow<T>(out, includeInactive);
    }
    template <class T>
    T* FirstBelow(bool includeInactive) {
        if (auto* t = GetComponent<T>()) return t;
        for (Transform* child : transform_.children())
            if (GameObject& g = child->gameObject(); includeInactive || g.active_)
                if (auto* t = g.FirstBelow<T>(includeInactive)) return t;
        return nullptr;
    }
    void Attach(std::shared_ptr<Component> c, bool handlesTriggerEntries,
                std::optional<std::span<const std::string_view>> triggerTags, bool stepsEachFrame,
                bool stepsEachPhysicsStep);
    bool WidenTriggerInterest(std::optional<std::span<const std::string_view>> tags);
    void Retagged();  // its tag was given a new value
    template <class T>
    static constexpr char kLookupKey = 0;  // its address stands for T
    void ForgetLookups() const { lookups_.clear(); }  // a component came, or is marked to go
    friend class Transform;
    void RefreshActiveInHierarchy();  // after a switch or a new parent, for this object and below

    Engine* engine_;
    Transform transform_;
    std::vector<std::shared_ptr<Component>> components_;
    mutable std::vector<std::pair<const void*, void*>> lookups_;  // GetComponent's answers by type
    bool active_ = true;
    // Kept up to date (asked many times a frame): active_ here and up every parent.
    bool activeInHierarchy_ = true;
    bool destroyRequested_ = false;
    bool destroyed_ = false;
    bool indexed_ = false;
    bool listensForTriggers_ = false;
    TriggerInterest triggerInterest_;
    long id_ = 0;
};

inline bool Component::isActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy(); }

}  // namespace engine
