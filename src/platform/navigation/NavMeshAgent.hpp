#pragma once
#include <cstdint>
#include <optional>

#include <glm/glm.hpp>

#include "platform/Component.hpp"
#include "platform/navigation/NavMesh.hpp"

namespace engine {

class NavigationSystem;

// Walks its object over the navigation mesh (a DetourCrowd agent). Each frame,
// in the navigation phase and in scaled time, the agent's position drives the
// object's (x, y); z is left alone. A position set by code warps the agent there.
// A destination off the mesh, or out of the agent's areas, goes to the nearest
// reachable point. Disabled (or its object switched off), the agent leaves the
// mesh and keeps its destination for when it comes back.
class NavMeshAgent : public Component {
public:
    // Fields read every frame.
    float acceleration = 8.f;       // m/s²
    float stoppingDistance = 0.f;   // stops this far (along the path) from the destination
    float radius = 0.5f;            // at most 1
    std::uint32_t areaMask = NavMesh::kAllAreas;  // bit per area type
    bool avoidOthers = false;       // obstacle avoidance: costly, use where it shows
    // Off by default, as the flat game wants them. On, as a 3D agent would:
    // updateRotation turns the object about z so its right axis points along its
    // motion; updateUpAxis tilts it so its up axis is the mesh's normal (-z, toward
    // the viewer), the facing turn then being about that axis.
    bool updateRotation = false;
    bool updateUpAxis = false;

    float speed() const { return speed_; }
    void SetSpeed(float metresPerSecond) { speed_ = metresPerSecond; }

    bool SetDestination(glm::vec2 target);
    bool SetDestination(glm::vec3 target) { return SetDestination(glm::vec2(target)); }
    std::optional<glm::vec2> destination() const { return destination_; }
    void ResetPath();

    // Moves the agent and its object there at once (to the nearest point of the mesh).
    bool Warp(glm::vec2 position);
    bool Warp(glm::vec3 position) { return Warp(glm::vec2(position)); }

    bool isOnNavMesh() const { return crowdIndex_ >= 0; }
    bool hasPath() const;
    bool pathPending() const;
    // Along the path to the destination; 0 with no destination or once arrived.
    float remainingDistance() const;
    glm::vec3 velocity() const;  // (x, y, 0)

protected:
    void OnAttached() override;
    void OnDetached() override;

private:
    friend class NavigationSystem;
    NavigationSystem* system_ = nullptr;
    std::optional<glm::vec2> destination_;
    float speed_ = 3.5f;
    int crowdIndex_ = -1;
    int slot_ = -1;  // in the system's list of agents
    int filter_ = 0;
    bool targetDirty_ = false;
    bool arrived_ = false;
    glm::vec2 lastPosition_{0.f};   // written to the transform by the last update
    glm::vec2 snappedTarget_{0.f};
    unsigned int targetPolygon_ = 0;  // where the last destination lay: looked at first for the next
    struct Applied {  // what the crowd was last told
        float speed = -1, acceleration = -1, radius = -1;
        bool avoid = false;
        std::uint32_t areaMask = 0;
    } applied_;
};

}  // namespace engine
