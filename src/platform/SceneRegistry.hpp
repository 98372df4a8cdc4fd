#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Engine;

// The scenes of the build, by index and by name.
struct SceneEntry {
    int index;
    std::string name;
    std::function<void(Engine&)> build;
};

class SceneRegistry {
public:
    void Add(int index, std::string name, std::function<void(Engine&)> build);
    const SceneEntry* ByIndex(int index) const;
    const SceneEntry* ByName(std::string_view name) const;
    const std::vector<SceneEntry>& all() const { return scenes_; }

private:
    std::vector<SceneEntry> scenes_;
};

}  // namespace engine
