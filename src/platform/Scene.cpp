#include "platform/Scene.hpp"

#include <algorithm>

#include "platform/Behaviour.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"

namespace engine {

Behaviour* Scene::AsBehaviour(Component* c) { return c->isBehaviour_ ? static_cast<Behaviour*>(c) : nullptr; }

Scene::~Scene() { DestroyAll(); }

GameObject& Scene::CreateObject(std::string name, Transform* parent) {
    auto obj = std::make_shared<GameObject>(engine_, std::move(name));
    objects_.push_back(obj);
    index_.Add(*obj);
    obj->indexed_ = true;
    if (parent) obj->transform().SetParent(parent, false);
    return *obj;
}

void Scene::OnComponentAdded(Component& c, bool stepsEachFrame, bool stepsEachPhysicsStep) {
    auto* b = AsBehaviour(&c);
    if (!b) return;
    behaviours_.push_back(b);
    if (stepsEachFrame) frameSteppers_.push_back(b);
    if (stepsEachPhysicsStep) physicsSteppers_.push_back(b);
    if (building_ > 0)
        awaitingCreate_.push_back(b);
    else
        TryCreate(*b);
}

// On-create waits for the object to be switched on, as nothing of a switched-off
// object runs.
void Scene::TryCreate(Behaviour& b) {
    if (b.created_ || b.destroyRequested() || noNewLifecycles_ || !b.gameObject().activeInHierarchy()) return;
    for (const Transform* t = &b.transform(); t; t = t->parent())
        if (t->gameObject().destroyed_) return;  // born into a tree on its way out
    b.created_ = true;
    pendingStart_.push_back(&b);
    b.OnCreate();
}

void Scene::EndBuild() {
    if (--building_ > 0) return;
    // On-creates may build more; those are created as they come.
    std::vector<Behaviour*> batch;
    batch.swap(awaitingCreate_);
    for (Behaviour* b : batch) TryCreate(*b);
}

void Scene::OnActivated(GameObject& object) {
    if (building_ > 0) return;  // EndBuild takes care of it
    std::vector<GameObject*> stack{&object};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (!o->activeSelf()) continue;
        // By index: an on-create may add components (those are created as they come).
        for (std::size_t i = 0; i < o->components_.size(); ++i)
            if (auto* b = AsBehaviour(o->components_[i].get())) TryCreate(*b);
        auto children = o->transform().children();  // an on-create may add children
        for (Transform* child : children) stack.push_back(&child->gameObject());
    }
}

// A behaviour on its way out before it started (a singleton's newcomer that gave
// way, say; children of a leaving object too) never starts, so it never steps.
// One that has started keeps its steps until the end of the frame.
static bool Leaving(const Behaviour& b) {
    if (b.destroyRequested()) return true;
    for (const Transform* t = &b.transform(); t; t = t->parent())
        if (t->gameObject().destroyRequested()) return true;
    return false;
}

void Scene::RunPendingStarts() {
    // Index loop: on-starts may create objects whose on-starts run in this pass too.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
        Behaviour* b = pendingStart_[i];
        if (b->started_ || Leaving(*b)) continue;
        if (!b->isActiveAndEnabled()) {
            pendingStart_[kept++] = b;
            continue;
        }
        b->started_ = true;
        b->OnStart();
    }
    pendingStart_.resize(kept);
}

void Scene::RunPhysicsSteps() {
    for (std::size_t i = 0, n = physicsSteppers_.size(); i < n; ++i) {
        Behaviour* b = physicsSteppers_[i];
        if (b->started_ && b->isActiveAndEnabled()) b->PhysicsStep();
    }
}

void Scene::RunFrameSteps() {
    for (std::size_t i = 0, n = frameSteppers_.size(); i < n; ++i) {
        Behaviour* b = frameSteppers_[i];
        if (b->started_ && b->isActiveAndEnabled()) b->FrameStep();
    }
}

void Scene::RequestDestroy(GameObject& object) {
    if (object.destroyRequested_) return;
    object.destroyRequested_ = true;
    destroyQueue_.push_back(&object);
}

void Scene::RequestDestroy(Component& component) {
    if (component.destroyRequested_) return;
    component.destroyRequested_ = true;
    component.owner_->ForgetLookups();
    componentDestroyQueue_.push_back(&component);
}

void Scene::DestroyNow(GameObject& object, std::vector<Behaviour*>& gone) {
    if (object.destroyed_) return;
    object.destroyed_ = true;
    object.destroyRequested_ = true;
    DestroyChildren(object, gone);
    // Over a snapshot: an on-destroy may add components (they were never created).
    auto components = object.components_;
    for (auto& c : components)
        if (auto* b = AsBehaviour(c.get()); b && b->created_) b->OnDestroy();
    DestroyChildren(object, gone);  // made by those on-destroys
    for (auto& c : object.components_) {
        c->destroyRequested_ = true;
        object.ForgetLookups();
        c->OnDetached();
        if (auto* b = AsBehaviour(c.get())) Gone(*b, gone);
    }
    goneObjects_.push_back(&object);
    object.transform().SetParent(nullptr, false);
}

// Children go with their parent, also those made while it goes.
void Scene::DestroyChildren(GameObject& object, std::vector<Behaviour*>& gone) {
    while (!object.transform().children().empty()) {
        auto children = object.transform().children();
        for (Transform* child : children) {
            GameObject& c = child->gameObject();
            if (c.destroyed_)
                c.transform().SetParent(nullptr, false);  // put back under it after it went
            else
                DestroyNow(c, gone);
        }
    }
}

void Scene::FlushDestroyed() {
    std::vector<Behaviour*> gone;
    std::vector<std::shared_ptr<Component>> graveyard;  // freed last, so no address is reused meanwhile
    bool anyObject = false;
    // On-destroys may destroy more; keep going until the queues are empty.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        auto components = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        for (Component* c : components) {
            if (c->owner_->destroyed_) continue;
            if (auto* b = AsBehaviour(c); b && b->created_) b->OnDestroy();
            c->OnDetached();
            if (auto* b = AsBehaviour(c)) Gone(*b, gone);
            auto& list = c->owner_->components_;
            for (auto& p : list)
                if (p.get() == c) graveyard.push_back(p);
            list.erase(std::remove_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; }), list.end());
            c->owner_->ForgetLookups();
        }
        auto objects = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (GameObject* o : objects) {
            DestroyNow(*o, gone);
            anyObject = true;
        }
    }
    if (gone.empty() && !anyObject) return;
    auto isGone = [](const Behaviour* b) { return b->gone_; };
    engine_.scheduler().Forget(isGone);
    std::erase_if(behaviours_, isGone);
    std::erase_if(frameSteppers_, isGone);
    std::erase_if(physicsSteppers_, isGone);
    std::erase_if(pendingStart_, isGone);
    std::erase_if(awaitingCreate_, isGone);
    // Components removed alone were dropped from their objects above; objects go last.
    if (!anyObject) return;
    for (GameObject* o : goneObjects_) index_.Drop(*o);
    goneObjects_.clear();
    index_.FinishDrops();
    std::erase_if(objects_, [](auto& o) { return o->destroyed_; });
}

// Marked, so that the lists above drop it in one pass each.
void Scene::Gone(Behaviour& b, std::vector<Behaviour*>& gone) {
    b.gone_ = true;
    gone.push_back(&b);
}

void Scene::DestroyAll() {
    for (int round = 0; !objects_.empty(); ++round) {
        if (round == kLifecycleRounds) noNewLifecycles_ = true;  // an on-destroy that always makes one more
        auto roots = objects_;  // an on-destroy may make objects
        for (auto& o : roots)
            if (!o->transform().parent()) {
                o->destroyRequested_ = true;
                destroyQueue_.push_back(o.get());
            }
        FlushDestroyed();
    }
    noNewLifecycles_ = false;
    index_.Clear();
}

bool Scene::Findable(const GameObject& o) { return !o.destroyed_ && o.activeInHierarchy(); }

GameObject* Scene::FirstFindable(ObjectLabel::Kind kind, std::string_view label) const {
    for (GameObject* o : index_.With(kind, label))
        if (Findable(*o)) return o;
    return nullptr;
}

GameObject* Scene::Find(std::string_view name) const { return FirstFindable(ObjectLabel::Name, name); }

GameObject* Scene::FindWithTag(std::string_view tag) const { return FirstFindable(ObjectLabel::Tag, tag); }

std::vector<GameObject*> Scene::FindAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    ForEachWithTag(tag, [&](GameObject& o) { out.push_back(&o); });
    return out;
}

}  // namespace engine
