#pragma once
#include <cstddef>
#include <unordered_map>
#include <vector>

namespace engine {

class Component;
class GameObject;
class Scene;
class SortingGroup;

// The world's drawables (sprite renderers, playing visual effects) in the order
// they are drawn, back to front:
//  - items sort by sortingOrder, then by creation order (object, then component);
//  - a SortingGroup gathers everything below it into one item that sorts among
//    its siblings by the group's own order; inside, its items sort the same way.
//    Groups nest.
// Switched-off objects and disabled components are left out.
class WorldDrawList {
public:
    void Collect(const Scene& scene);
    const std::vector<Component*>& items() const { return items_; }

private:
    struct Node {
        int order = 0;
        long objectId = 0;
        int componentIndex = 0;
        Component* item = nullptr;   // null for a group
        std::vector<std::size_t> children;
    };
    std::size_t ParentList(const GameObject* from);   // node index whose children take the item
    std::size_t GroupNode(const SortingGroup& group, int componentIndex);
    void Emit(std::size_t node);

    std::vector<Node> nodes_;                          // [0] is the root
    std::unordered_map<const SortingGroup*, std::size_t> groups_;
    std::vector<Component*> items_;
};

}  // namespace engine
