#include "platform/GameObject.hpp"

#include "platform/Engine.hpp"

namespace engine {

GameObject::GameObject(Engine& engine, std::string n)
    : name(std::move(n)), engine_(&engine), transform_(*this), id_(engine.scene().NextId()) {}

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

void GameObject::Attach(std::shared_ptr<Component> c) {
    c->owner_ = this;
    components_.push_back(c);
    c->OnAttached();
    engine_->scene().OnComponentAdded(*c);
}

}  // namespace engine
