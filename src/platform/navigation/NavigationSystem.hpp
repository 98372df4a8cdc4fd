#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/SlotList.hpp"
#include "platform/Subsystem.hpp"
#include "platform/navigation/NavMesh.hpp"
#include "platform/navigation/SoloSteering.hpp"

class dtCrowd;
struct dtCrowdAgent;

namespace engine {

class Engine;
class NavMeshAgent;
class NavMeshSurface;

// Builds the navigation mesh from the scene's NavMeshSurface components when the
// scene has loaded (or, for objects made outside a scene load, at the first
// navigation phase after a surface appeared), and moves the agents with a
// DetourCrowd in the frame's navigation phase, in scaled time: at time scale 0
// nothing moves.
class NavigationSystem : public Subsystem {
public:
    static constexpr float kMaxAgentRadius = 1.f;
    // What the crowd is told is its largest agent: it sizes its neighbour grid from
    // it (cells three times as wide) and the box it places agents in. Twice the real
    // largest makes each look for neighbours visit a quarter of the cells, and finds
    // the same neighbours and the same polygons.
    static constexpr float kCrowdRadius = 2.f * kMaxAgentRadius;

    explicit NavigationSystem(Engine& engine);
    ~NavigationSystem() override;
    NavigationSystem(const NavigationSystem&) = delete;
    NavigationSystem& operator=(const NavigationSystem&) = delete;

    void SceneLoaded() override;
    void SceneUnloaded() override;
    void Navigation(float dt) override;

    // Builds now from the registered surfaces; false (and a log line) on bad polygons.
    bool Build();
    const NavMesh* navMesh() const { return mesh_.get(); }
    dtCrowd* crowd() const { return crowd_; }
    std::size_t agentCount() const { return agents_.size(); }
    // Agents steered without the crowd when nothing else can touch them (on by default).
    SoloSteering& soloSteering() { return solo_; }
    // A warp inside the agent's own polygon set in its slot, as leaving and coming back
    // would set it, without the crowd's search (on by default; tests compare).
    void SetWarpInPlace(bool on) { warpInPlace_ = on; }
    long long warpsInPlace() const { return warpsInPlace_; }

private:
    friend class NavMeshAgent;
    friend class NavMeshSurface;

    void Add(NavMeshAgent& a);
    void Remove(NavMeshAgent& a);
    void Add(NavMeshSurface& s);
    void Remove(NavMeshSurface& s);

    void MakeCrowd(int capacity);
    bool Place(NavMeshAgent& a, glm::vec2 at, unsigned int near = 0);
    bool PlaceAgain(NavMeshAgent& a, glm::vec2 at, unsigned int was);
    void Leave(NavMeshAgent& a);
    void Sync(NavMeshAgent& a);
    void ApplyParams(NavMeshAgent& a, bool force);
    void RequestTarget(NavMeshAgent& a, bool mayKeepPath);
    bool KeepsItsPath(dtCrowdAgent& ag, unsigned int ref, const float* pos);
    static void SkipVisibilityPassIfPointless(dtCrowdAgent& ag);
    void Follow(NavMeshAgent& a);
    bool WarpNow(NavMeshAgent& a);
    bool OnMesh(const NavMeshAgent& a) const;
    int FilterFor(std::uint32_t mask);

    Engine& engine_;
    std::unique_ptr<NavMesh> mesh_;
    dtCrowd* crowd_ = nullptr;
    int capacity_ = 0;
    int placed_ = 0;
    SlotList<NavMeshAgent*> agents_;  // in creation order; removals O(1), holes closed each navigation phase
    std::vector<NavMeshSurface*> surfaces_;
    std::vector<std::uint32_t> filterMasks_;
    std::vector<unsigned int> pathScratch_;
    SoloSteering solo_;
    bool meshDirty_ = false;
    bool filterWarned_ = false;
    bool warpInPlace_ = true;
    long long warpsInPlace_ = 0;
};

}  // namespace engine
