/*
 * Holds scene entries in the order they were added and finds them by linear search, the earliest
 * match winning.
 */
#include "platform/SceneRegistry.hpp"

#include <algorithm>

namespace engine {

// An index occurs once: adding it again drops the old entry, and pointers from earlier lookups
// must not be kept.
void SceneRegistry::Add(int index, std::string name, std::function<void(Engine&)> build) {
    scenes_.erase(std::remove_if(scenes_.begin(), scenes_.end(), [&](const SceneEntry& e) { return e.index == index; }),
                  scenes_.end());
    scenes_.push_back({index, std::move(name), std::move(build)});
}

const SceneEntry* SceneRegistry::ByIndex(int index) const {
    for (auto& e : scenes_)
        if (e.index == index) return &e;
    return nullptr;
}

const SceneEntry* SceneRegistry::ByName(std::string_view name) const {
    for (auto& e : scenes_)
        if (e.name == name) return &e;
    return nullptr;
}

}  // namespace engine
