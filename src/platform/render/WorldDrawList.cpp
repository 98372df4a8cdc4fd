/*
 * Builds a tree of drawables and sorting groups, then flattens it into draw order. Collect adds a
 * leaf for each visible sprite or effect under the node ParentList finds, which creates group
 * nodes as needed, and Emit walks the tree from the root. Nodes refer to each other by index,
 * because nodes_ may reallocate while it grows. The items are plain pointers, so the list must be
 * collected again once components are destroyed.
 */
#include "platform/render/WorldDrawList.hpp"

#include <algorithm>

#include "platform/GameObject.hpp"
#include "platform/Scene.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/render/VisualEffect.hpp"

namespace engine {

static int IndexOf(const GameObject& object, const Component& c) {
    const auto& list = object.components();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == &c) return static_cast<int>(i);
    return 0;
}

// The search starts at the object itself, so a group also takes in drawables on its own object. A
// disabled group is passed over and its contents join the next enabled one above.
static const SortingGroup* NearestGroup(const GameObject* object) {
    for (const Transform* t = object ? &object->transform() : nullptr; t; t = t->parent())
        if (auto* g = t->gameObject().GetComponent<SortingGroup>(); g && g->enabled()) return g;
    return nullptr;
}

std::size_t WorldDrawList::GroupNode(const SortingGroup& group, int componentIndex) {
    if (auto it = groups_.find(&group); it != groups_.end()) return it->second;
    const GameObject& owner = group.gameObject();
    // The search for the enclosing group starts one level up; from the owner it would find this
    // same group again and never end.
    const Transform* above = owner.transform().parent();
    std::size_t parent = ParentList(above ? &above->gameObject() : nullptr);
    std::size_t index = nodes_.size();
    // Groups become nodes only when a drawable needs them, so none is empty.
    nodes_.push_back({group.sortingOrder, owner.id(), componentIndex, nullptr, {}});
    nodes_[parent].children.push_back(index);
    groups_.emplace(&group, index);
    return index;
}

std::size_t WorldDrawList::ParentList(const GameObject* from) {
    const SortingGroup* group = NearestGroup(from);
    if (!group) return 0;
    return GroupNode(*group, IndexOf(group->gameObject(), *group));
}

void WorldDrawList::Collect(const Scene& scene) {
    nodes_.clear();
    groups_.clear();
    items_.clear();
    // The root has no item, so Emit treats it as a group; index 0 also means "no group" in
    // ParentList.
    nodes_.push_back({});
    for (const auto& object : scene.objects()) {
        if (object->destroyRequested() || !object->activeInHierarchy()) continue;
        const auto& components = object->components();
        for (std::size_t i = 0; i < components.size(); ++i) {
            Component* c = components[i].get();
            if (!c->enabled() || c->destroyRequested()) continue;
            int order;
            if (auto* r = dynamic_cast<SpriteRenderer*>(c)) {
                if (!r->sprite) continue;
                order = r->sortingOrder;
            } else if (auto* fx = dynamic_cast<VisualEffect*>(c)) {
                if (fx->particles.empty()) continue;
                order = fx->sortingOrder;
            } else {
                continue;
            }
            // This may append group nodes, so it has to run before the item is pushed and its
            // index taken as the last one.
            std::size_t parent = ParentList(object.get());
            nodes_.push_back({order, object->id(), static_cast<int>(i), c, {}});
            nodes_[parent].children.push_back(nodes_.size() - 1);
        }
    }
    Emit(0);
}

void WorldDrawList::Emit(std::size_t index) {
    if (Component* item = nodes_[index].item) {
        items_.push_back(item);
        return;
    }
    auto children = std::move(nodes_[index].children);
    // The ids and component indices break ties, so equal orders do not flicker between frames.
    // Orders compare only among siblings: an item of order 100 in a group of order 0 is still
    // drawn before a sibling of that group with order 5.
    std::sort(children.begin(), children.end(), [this](std::size_t a, std::size_t b) {
        const Node &x = nodes_[a], &y = nodes_[b];
        if (x.order != y.order) return x.order < y.order;
        if (x.objectId != y.objectId) return x.objectId < y.objectId;
        return x.componentIndex < y.componentIndex;
    });
    for (std::size_t child : children) Emit(child);
}

}  // namespace engine
