/*
 * Keeps what a scene object caches about itself in step with its changes: the active state over
 * its parents, the trigger interest of its behaviours and the scene's lookups by label. Switching
 * an object on ends with the scene creating the behaviours that waited for it; attaching ends with
 * the component handed to the scene. A new label reaches the scene's index first, and a new tag
 * then reaches the components.
 */
#include "platform/GameObject.hpp"

#include <algorithm>

#include "platform/Engine.hpp"

namespace engine {

GameObject::GameObject(Engine& engine, std::string n)
    : name(this, ObjectLabel::Name, std::move(n)), engine_(&engine), transform_(*this), id_(engine.scene().NextId()) {}

void GameObject::RefreshActiveInHierarchy() {
    const Transform* parent = transform_.parent();
    const bool on = active_ && (!parent || parent->gameObject().activeInHierarchy_);
    if (on == activeInHierarchy_) return;  // nothing below changes either
    activeInHierarchy_ = on;
    for (Transform* child : transform_.children()) child->gameObject().RefreshActiveInHierarchy();
}

void GameObject::SetActive(bool on) {
    if (active_ == on) return;
    active_ = on;
    RefreshActiveInHierarchy();
    // Comes after the refresh, since the scene creates behaviours only where activeInHierarchy
    // already holds.
    if (on && activeInHierarchy()) engine_->scene().OnActivated(*this);
}

void GameObject::Attach(std::shared_ptr<Component> c, bool handlesTriggerEntries,
                        std::optional<std::span<const std::string_view>> triggerTags, bool stepsEachFrame,
                        bool stepsEachPhysicsStep) {
    c->owner_ = this;
    components_.push_back(c);
    ForgetLookups();
    c->OnAttached();
    if (handlesTriggerEntries && WidenTriggerInterest(triggerTags)) {
        listensForTriggers_ = true;
        for (std::size_t i = 0; i + 1 < components_.size(); ++i) components_[i]->OnObjectTriggerInterestGrew();
    }
    // Last, because outside a build this may run OnCreate at once, which needs the owner set.
    engine_->scene().OnComponentAdded(*c, stepsEachFrame, stepsEachPhysicsStep);
}

// Whether the object now listens to more than it did.
bool GameObject::WidenTriggerInterest(std::optional<std::span<const std::string_view>> tags) {
    TriggerInterest& mine = triggerInterest_;
    if (mine.everyTag) return false;
    if (!tags) {
        mine.everyTag = true;
        mine.tags.clear();
        return true;
    }
    // A first listener counts as growth even with an empty list. After {"A"}, adding {"A", "B"}
    // stores only "B" and answers true; {"A"} again answers false.
    bool grew = !listensForTriggers_;
    for (std::string_view t : *tags)
        if (std::find(mine.tags.begin(), mine.tags.end(), t) == mine.tags.end()) {
            mine.tags.push_back(t);
            grew = true;
        }
    return grew;
}

void GameObject::Retagged() {
    for (auto& c : components_) c->OnObjectRetagged();
}

}  // namespace engine

namespace engine {

ObjectLabel& ObjectLabel::Set(std::string v) {
    if (v == str()) return *this;
    // The old text is kept because the index needs it to find the entry to move.
    std::string was = std::move(static_cast<std::string&>(*this));
    static_cast<std::string&>(*this) = std::move(v);
    if (owner_ && owner_->indexed_) owner_->engine().scene().Relabel(*owner_, kind_, was, str());
    if (owner_ && kind_ == Tag) owner_->Retagged();
    return *this;
}

}  // namespace engine
