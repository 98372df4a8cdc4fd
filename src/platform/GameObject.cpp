#include "platform/GameObject.hpp"

#include "platform/Engine.hpp"

namespace engine {

GameObject::GameObject(Engine& engine, std::string n)
    : name(this, ObjectLabel::Name, std::move(n)), engine_(&engine), transform_(*this), id_(engine.scene().NextId()) {}

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (!t->gameObject().active_) return false;
    return true;
}

void GameObject::SetActive(bool on) {
    if (active_ == on) return;
    active_ = on;
    if (on && activeInHierarchy()) engine_->scene().OnActivated(*this);
}

void GameObject::Attach(std::shared_ptr<Component> c, bool handlesTriggerEntries) {
    c->owner_ = this;
    components_.push_back(c);
    c->OnAttached();
    if (handlesTriggerEntries && !listensForTriggers_) {
        listensForTriggers_ = true;
        for (std::size_t i = 0; i + 1 < components_.size(); ++i) components_[i]->OnObjectListensForTriggers();
    }
    engine_->scene().OnComponentAdded(*c);
}

}  // namespace engine

namespace engine {

ObjectLabel& ObjectLabel::Set(std::string v) {
    if (v == str()) return *this;
    std::string was = std::move(static_cast<std::string&>(*this));
    static_cast<std::string&>(*this) = std::move(v);
    if (owner_ && owner_->indexed_) owner_->engine().scene().Relabel(*owner_, kind_, was, str());
    return *this;
}

}  // namespace engine
