#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "platform/Component.hpp"
#include "platform/navigation/NavMesh.hpp"

namespace engine {

class NavigationSystem;

// The walkable polygons a scene declares, in this object's local (x, y)
// (placed by its transform when the mesh is built). The navigation system
// builds one mesh from every surface in the scene when the scene has loaded.
class NavMeshSurface : public Component {
public:
    std::vector<WalkablePolygon> polygons;
    void Add(std::vector<glm::vec2> points, int area) { polygons.push_back({std::move(points), area}); }

protected:
    void OnAttached() override;
    void OnDetached() override;

private:
    friend class NavigationSystem;
    NavigationSystem* system_ = nullptr;
};

}  // namespace engine
