#include "platform/navigation/NavigationSystem.hpp"

#include <algorithm>
#include <cmath>

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <glm/gtc/quaternion.hpp>

#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/navigation/NavMeshAgent.hpp"
#include "platform/navigation/NavMeshSurface.hpp"

namespace engine {

namespace {

// The crowd slows an agent over its last 2 x radius and never quite arrives; it
// counts as arrived this close to the target.
constexpr float kArrival = 0.05f;
// How far from the mesh an agent or destination may be and still be drawn onto it.
constexpr float kSnapDistance = 100.f;

// A transform this far from where the agent left it was moved by code: a warp.
constexpr float kMovedByCode = 1e-4f;

glm::vec2 XY(glm::vec3 p) { return {p.x, p.y}; }

}  // namespace

NavigationSystem::NavigationSystem(Engine& engine) : engine_(engine) {}

NavigationSystem::~NavigationSystem() {
    agents_.ForEach([](NavMeshAgent& a) {
        a.system_ = nullptr;
        a.crowdIndex_ = -1;
    });
    for (NavMeshSurface* s : surfaces_) s->system_ = nullptr;
    dtFreeCrowd(crowd_);
}

void NavigationSystem::Add(NavMeshSurface& s) {
    surfaces_.push_back(&s);
    meshDirty_ = true;
}

void NavigationSystem::Remove(NavMeshSurface& s) { std::erase(surfaces_, &s); }

void NavigationSystem::Add(NavMeshAgent& a) { agents_.Add(&a, a.slot_); }

void NavigationSystem::Remove(NavMeshAgent& a) {
    Leave(a);
    agents_.Take(a.slot_);
}

void NavigationSystem::SceneLoaded() { Build(); }

void NavigationSystem::SceneUnloaded() {
    agents_.ForEach([&](NavMeshAgent& a) { Leave(a); });
    dtFreeCrowd(crowd_);
    crowd_ = nullptr;
    capacity_ = 0;
    mesh_.reset();
    meshDirty_ = !surfaces_.empty();
}

bool NavigationSystem::Build() {
    meshDirty_ = false;
    agents_.ForEach([&](NavMeshAgent& a) { Leave(a); });
    dtFreeCrowd(crowd_);
    crowd_ = nullptr;
    capacity_ = 0;
    mesh_.reset();
    std::vector<WalkablePolygon> polygons;
    for (NavMeshSurface* s : surfaces_)
        for (const WalkablePolygon& p : s->polygons) {
            WalkablePolygon placed{{}, p.area};
            for (glm::vec2 q : p.points) placed.points.push_back(XY(s->transform().TransformPoint({q.x, q.y, 0.f})));
            polygons.push_back(std::move(placed));
        }
    if (polygons.empty()) return true;  // a scene with nothing walkable
    std::string error;
    mesh_ = NavMesh::Build(polygons, &error);
    if (!mesh_) {
        engine_.log().Info("Navigation mesh not built: {}", error);
        return false;
    }
    MakeCrowd(std::max<int>(64, static_cast<int>(agents_.size()) * 2));
    return true;
}

void NavigationSystem::MakeCrowd(int capacity) {
    agents_.ForEach([&](NavMeshAgent& a) { Leave(a); });
    dtFreeCrowd(crowd_);
    crowd_ = dtAllocCrowd();
    crowd_->init(capacity, NavigationSystem::kCrowdRadius, &mesh_->mesh());
    solo_.Forget();
    capacity_ = capacity;
    placed_ = 0;
    if (filterMasks_.empty()) filterMasks_.push_back(NavMesh::kAllAreas);
    for (std::size_t i = 0; i < filterMasks_.size(); ++i)
        NavMesh::SetFilter(*crowd_->getEditableFilter(static_cast<int>(i)), filterMasks_[i]);
}

// The crowd has a few query filters; agents with the same area mask share one.
int NavigationSystem::FilterFor(std::uint32_t mask) {
    mask &= NavMesh::kAllAreas;
    for (std::size_t i = 0; i < filterMasks_.size(); ++i)
        if (filterMasks_[i] == mask) return static_cast<int>(i);
    if (filterMasks_.size() < DT_CROWD_MAX_QUERY_FILTER_TYPE) {
        filterMasks_.push_back(mask);
        if (crowd_) NavMesh::SetFilter(*crowd_->getEditableFilter(static_cast<int>(filterMasks_.size() - 1)), mask);
        return static_cast<int>(filterMasks_.size() - 1);
    }
    if (!filterWarned_) engine_.log().Info("Navigation: more than {} area masks in use; extra ones walk all areas",
                                          DT_CROWD_MAX_QUERY_FILTER_TYPE);
    filterWarned_ = true;
    return 0;
}

static dtCrowdAgentParams ParamsOf(const NavMeshAgent& a, int filter) {
    dtCrowdAgentParams p{};
    p.radius = std::clamp(a.radius, 0.01f, NavigationSystem::kMaxAgentRadius);
    p.height = 2.f * p.radius;
    p.maxAcceleration = std::max(a.acceleration, 0.f);
    p.maxSpeed = std::max(a.speed(), 0.f);
    p.collisionQueryRange = p.radius * 12.f;
    p.pathOptimizationRange = p.radius * 30.f;
    p.separationWeight = 2.f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    if (a.avoidOthers) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    p.obstacleAvoidanceType = 3;
    p.queryFilterType = static_cast<unsigned char>(filter);
    return p;
}

bool NavigationSystem::Place(NavMeshAgent& a, glm::vec2 at, unsigned int near) {
    a.filter_ = FilterFor(a.areaMask);
    glm::vec2 snapped;
    if (!mesh_->NearestPolygon(at, *crowd_->getEditableFilter(a.filter_), kSnapDistance, &snapped, near)) return false;
    const dtCrowdAgentParams params = ParamsOf(a, a.filter_);
    const float pos[3] = {snapped.x, 0.f, snapped.y};
    const int index = crowd_->addAgent(pos, &params);
    if (index < 0) return false;
    a.crowdIndex_ = index;
    ++placed_;
    a.applied_ = {params.maxSpeed, params.maxAcceleration, a.radius, a.avoidOthers, a.areaMask & NavMesh::kAllAreas};
    Transform& t = a.transform();
    glm::vec3 p = t.position();
    if (XY(p) != snapped) t.SetPosition({snapped.x, snapped.y, p.z});
    a.lastPosition_ = XY(t.position());
    a.targetDirty_ = a.destination_.has_value() || a.targetDirty_;
    return true;
}

// A warp that the crowd's own leave and re-add would answer without a search: the
// slot it would take is the agent's own (no free one before it), and the point lies
// well inside the polygon the agent stood in on a flat mesh, so the crowd's nearest
// polygon is that one and its nearest point the point itself, at height +0. The
// agent is set as the crowd's re-add sets it, field for field. The boat is held on
// its line this way every frame.
bool NavigationSystem::PlaceAgain(NavMeshAgent& a, glm::vec2 at, unsigned int was) {
    if (!mesh_->flat() || !was) return false;
    const int index = a.crowdIndex_;
    for (int i = 0; i < index; ++i)
        if (!crowd_->getAgent(i)->active) return false;
    const int filter = FilterFor(a.areaMask);
    if (!mesh_->WellInside(was, at, *crowd_->getFilter(filter))) return false;
    a.filter_ = filter;
    const dtCrowdAgentParams params = ParamsOf(a, a.filter_);
    crowd_->updateAgentParameters(index, &params);
    dtCrowdAgent& ag = *crowd_->getEditableAgent(index);
    const float pos[3] = {at.x, 0.f, at.y};
    ag.corridor.reset(was, pos);
    ag.boundary.reset();
    ag.partial = false;
    ag.topologyOptTime = 0;
    ag.targetReplanTime = 0;
    ag.nneis = 0;
    dtVset(ag.dvel, 0, 0, 0);
    dtVset(ag.nvel, 0, 0, 0);
    dtVset(ag.vel, 0, 0, 0);
    dtVcopy(ag.npos, pos);
    ag.desiredSpeed = 0;
    ag.state = DT_CROWDAGENT_STATE_WALKING;
    ag.targetState = DT_CROWDAGENT_TARGET_NONE;
    a.applied_ = {params.maxSpeed, params.maxAcceleration, a.radius, a.avoidOthers, a.areaMask & NavMesh::kAllAreas};
    a.lastPosition_ = XY(a.transform().position());
    a.targetDirty_ = a.destination_.has_value() || a.targetDirty_;
    ++warpsInPlace_;
    return true;
}

void NavigationSystem::Leave(NavMeshAgent& a) {
    if (a.crowdIndex_ < 0) return;
    if (crowd_) crowd_->removeAgent(a.crowdIndex_);
    a.crowdIndex_ = -1;
    --placed_;
}

bool NavigationSystem::OnMesh(const NavMeshAgent& a) const {
    return mesh_ && crowd_ && a.isActiveAndEnabled() && !a.gameObject().destroyRequested();
}

// Detour cannot move an agent far in one go: a warp leaves the crowd and comes back.
bool NavigationSystem::WarpNow(NavMeshAgent& a) {
    if (!OnMesh(a)) return false;
    Leave(a);
    return Place(a, XY(a.transform().position()));
}

void NavigationSystem::ApplyParams(NavMeshAgent& a, bool force) {
    const auto& was = a.applied_;
    if (!force && was.speed == a.speed() && was.acceleration == a.acceleration && was.radius == a.radius &&
        was.avoid == a.avoidOthers)
        return;
    const dtCrowdAgentParams params = ParamsOf(a, a.filter_);
    crowd_->updateAgentParameters(a.crowdIndex_, &params);
    a.applied_ = {a.speed(), a.acceleration, a.radius, a.avoidOthers, a.areaMask & NavMesh::kAllAreas};
}

void NavigationSystem::RequestTarget(NavMeshAgent& a, bool mayKeepPath) {
    a.targetDirty_ = false;
    a.arrived_ = false;
    if (!a.destination_) {
        crowd_->resetMoveTarget(a.crowdIndex_);
        return;
    }
    // Off the mesh or out of the agent's areas: the nearest point it may walk to.
    glm::vec2 target;
    const dtPolyRef ref =
        mesh_->NearestPolygon(*a.destination_, *crowd_->getFilter(a.filter_), kSnapDistance, &target, a.targetPolygon_);
    if (!ref) {
        crowd_->resetMoveTarget(a.crowdIndex_);
        return;
    }
    a.targetPolygon_ = ref;
    a.snappedTarget_ = target;
    const float pos[3] = {target.x, 0.f, target.y};
    if (mayKeepPath && KeepsItsPath(*crowd_->getEditableAgent(a.crowdIndex_), ref, pos)) return;
    crowd_->requestMoveTarget(a.crowdIndex_, ref, pos);
}

// Chasers set a new destination nearly every frame. When Detour's search for the
// new one would find the very path the agent has (always so when it stands in the
// target's polygon; else the same quick search the crowd makes, run here, says
// so), only the path's end moves and the rest is set as the search sets it, but
// the crowd does not rebuild the agent's surroundings (only avoidance reads them).
bool NavigationSystem::KeepsItsPath(dtCrowdAgent& ag, unsigned int ref, const float* pos) {
    const int n = ag.corridor.getPathCount();
    if (ag.state != DT_CROWDAGENT_STATE_WALKING || ag.targetState != DT_CROWDAGENT_TARGET_VALID || n < 1 ||
        ag.corridor.getLastPoly() != ref || ag.targetRef != ref)
        return false;
    const dtPolyRef* path = ag.corridor.getPath();
    if (n > 1) {
        constexpr int kQuickIterations = 20, kQuickResult = 32;  // the crowd's own quick search
        if (n > kQuickResult) return false;
        dtNavMeshQuery& query = mesh_->query();
        const dtQueryFilter* filter = crowd_->getFilter(ag.params.queryFilterType);
        dtPolyRef found[kQuickResult];
        int count = 0;
        query.initSlicedFindPath(path[0], ref, ag.npos, pos, filter);
        query.updateSlicedFindPath(kQuickIterations, nullptr);
        if (dtStatusFailed(query.finalizeSlicedFindPath(found, &count, kQuickResult)) || count != n ||
            !std::equal(found, found + n, path))
            return false;
    }
    pathScratch_.assign(path, path + n);
    ag.corridor.setCorridor(pos, pathScratch_.data(), n);
    dtVcopy(ag.targetPos, pos);
    ag.targetReplanTime = 0;  // restarted a step early: it only counts for a path that ends short
    ag.partial = false;
    if (ag.params.updateFlags & DT_CROWD_OBSTACLE_AVOIDANCE) ag.boundary.reset();  // only avoidance reads it
    return true;
}

void NavigationSystem::Sync(NavMeshAgent& a) {
    if (!OnMesh(a)) {
        Leave(a);
        return;
    }
    const glm::vec2 at = XY(a.transform().position());
    if (a.crowdIndex_ < 0) {
        if (!Place(a, at)) return;
    } else if (glm::distance(at, a.lastPosition_) > kMovedByCode) {
        const dtPolyRef was = crowd_->getAgent(a.crowdIndex_)->corridor.getFirstPoly();  // most likely still there
        if (!(warpInPlace_ && PlaceAgain(a, at, was))) {
            Leave(a);
            if (!Place(a, at, was)) return;
        }
    }
    const bool areasChanged = (a.areaMask & NavMesh::kAllAreas) != a.applied_.areaMask;
    if (areasChanged) {
        a.filter_ = FilterFor(a.areaMask);
        ApplyParams(a, true);
        if (a.destination_) a.targetDirty_ = true;
    } else {
        ApplyParams(a, false);
    }
    if (a.targetDirty_) RequestTarget(a, !areasChanged);  // new areas: the old path may cross one now barred
}

void NavigationSystem::Follow(NavMeshAgent& a) {
    const dtCrowdAgent* ag = crowd_->getAgent(a.crowdIndex_);
    Transform& t = a.transform();
    const glm::vec3 was = t.position();
    t.SetPosition({ag->npos[0], ag->npos[2], was.z});
    a.lastPosition_ = XY(t.position());

    if (a.destination_ && !a.arrived_ && ag->targetState == DT_CROWDAGENT_TARGET_VALID &&
        a.remainingDistance() <= std::max(a.stoppingDistance, kArrival)) {
        crowd_->resetMoveTarget(a.crowdIndex_);
        a.arrived_ = true;
    }

    if (a.updateRotation || a.updateUpAxis) {
        const glm::vec2 v(ag->vel[0], ag->vel[2]);
        const bool moving = glm::dot(v, v) > 1e-6f;
        if (!a.updateRotation || moving) {
            glm::quat q(1, 0, 0, 0);
            if (a.updateUpAxis) q = glm::angleAxis(glm::radians(-90.f), glm::vec3(1, 0, 0));  // up to -z, forward to +y
            if (a.updateRotation) {
                const float facing = a.updateUpAxis ? std::atan2(-v.x, v.y) : std::atan2(v.y, v.x);
                q = glm::angleAxis(facing, glm::vec3(0, 0, 1)) * q;
            }
            t.SetRotation(q);
        }
    }
}

// A path of one polygon has nothing to shorten: the crowd's visibility pass would
// cast a ray for nothing. Only a path that cannot change before that pass in this
// update counts (no search under way, none about to start).
void NavigationSystem::SkipVisibilityPassIfPointless(dtCrowdAgent& ag) {
    const bool settled = ag.targetState == DT_CROWDAGENT_TARGET_NONE || ag.targetState == DT_CROWDAGENT_TARGET_VELOCITY ||
                         (ag.targetState == DT_CROWDAGENT_TARGET_VALID && ag.corridor.getLastPoly() == ag.targetRef);
    if (settled && ag.corridor.getPathCount() == 1)
        ag.params.updateFlags &= static_cast<unsigned char>(~DT_CROWD_OPTIMIZE_VIS);
    else
        ag.params.updateFlags |= DT_CROWD_OPTIMIZE_VIS;
}

void NavigationSystem::Navigation(float dt) {
    agents_.Compact([](NavMeshAgent& a) -> int& { return a.slot_; });
    if (meshDirty_) Build();
    if (!mesh_ || !crowd_ || dt <= 0.f) return;  // at time scale 0 nothing walks
    int wanted = 0;
    agents_.ForEach([&](NavMeshAgent& a) { wanted += OnMesh(a) ? 1 : 0; });
    if (wanted > capacity_) MakeCrowd(std::max(wanted, capacity_ * 2));
    int slotsInUse = 0;  // only our agents are in the crowd
    agents_.ForEach([&](NavMeshAgent& a) {
        Sync(a);
        if (a.crowdIndex_ >= 0) {
            SkipVisibilityPassIfPointless(*crowd_->getEditableAgent(a.crowdIndex_));
            slotsInUse = std::max(slotsInUse, a.crowdIndex_ + 1);
        }
    });
    solo_.Before(*crowd_, mesh_->query(), mesh_->flat(), dt, slotsInUse);
    if (!solo_.crowdMayRest()) {
        crowd_->update(dt, nullptr);
        solo_.Watch(*crowd_, slotsInUse);
    }
    solo_.After(*crowd_, mesh_->query(), dt);
    agents_.ForEach([&](NavMeshAgent& a) {
        if (a.crowdIndex_ >= 0) Follow(a);
    });
}

}  // namespace engine
