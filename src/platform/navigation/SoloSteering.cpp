#include "platform/navigation/SoloSteering.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

namespace engine {

namespace {

// The crowd's own constants.
constexpr float kTopologyTurnAfter = 0.5f;  // s on a path before it may be shortened
constexpr float kMinCornerDistance = 0.01f;  // corners closer than this are dropped
constexpr int kCheckLookahead = 10;  // polygons of a path checked each frame
constexpr float kReplanAfter = 1.f;  // s on a path that ends short before it is planned again
constexpr int kPushPasses = 4;
constexpr float kPushFactor = 0.7f;  // of half the overlap, each pass
// How far one push-apart pass can move an agent, per metre of the two radii.
constexpr float kPushPerPass = 0.5f * kPushFactor;
constexpr float kOneSpotPush = 0.01f;  // per metre a second of desired speed, agents on one spot
// Slack over the rounding of the crowd's float sums (metres), and over a velocity
// the avoidance sampler picks (never more than twice the desired speed).
constexpr float kSlack = 1e-3f;
constexpr float kAvoidanceSpeedFactor = 2.f;
// Fewer agents than this are paired directly; more go through a grid.
constexpr int kDirectPairs = 32;
// Looks at a neighbour allowed through the grid, all passes together: per agent,
// and at least (a look costs far less than the crowd's step of one agent).
constexpr int kLooksPerAgent = 16;
constexpr int kLeastLooks = 4096;
// A look at many agents that sends fewer than one in this many solo is followed
// by this many frames without one.
constexpr std::size_t kWorthwhileShare = 5;
constexpr int kQuietFrames = 7;
// Agents per filled cell of the grid beyond which nobody is looked at.
constexpr double kCrowdedCell = 4.0;

std::size_t Hash(std::uint64_t key) {
    key ^= key >> 33;
    key *= 0xff51afd7ed558ccdull;
    key ^= key >> 33;
    return static_cast<std::size_t>(key);
}

bool NoTargetOrVelocity(const dtCrowdAgent& ag) {
    return ag.targetState == DT_CROWDAGENT_TARGET_NONE || ag.targetState == DT_CROWDAGENT_TARGET_VELOCITY;
}

// A path of one polygon: the visibility pass cannot shorten it (the crowd's merge
// keeps a path whose first polygon is where the ray starts), so it is passed by.
bool OnePolygonToTarget(const dtCrowdAgent& ag) {
    return ag.targetState == DT_CROWDAGENT_TARGET_VALID && ag.corridor.getPathCount() == 1 &&
           ag.corridor.getFirstPoly() == ag.targetRef;
}

// A path of several polygons to its target that the crowd's checks leave alone
// this frame: no new plan is due for a path that ends short of the target (the
// path's polygons themselves are checked once the agent is found untouchable).
// Only a mesh with no off-mesh links: then no corner asks for one.
bool SeveralPolygonsToTarget(const dtCrowdAgent& ag, float dt) {
    if (ag.targetState != DT_CROWDAGENT_TARGET_VALID || ag.corridor.getPathCount() < 2) return false;
    const float replanTime = ag.targetReplanTime + dt;  // as the crowd counts it first
    return !(replanTime > kReplanAfter && ag.corridor.getPathCount() < kCheckLookahead &&
             ag.corridor.getLastPoly() != ag.targetRef);
}

// Whether the path-shortening turn would leave the agent's path as it is: a path
// under three polygons when the turn comes (after a request is answered).
bool TooShortToShorten(const dtCrowdAgent& ag) {
    if (ag.targetState == DT_CROWDAGENT_TARGET_REQUESTING) return true;  // answered with one polygon
    return ag.targetState == DT_CROWDAGENT_TARGET_VALID && ag.corridor.getPathCount() < 3;
}

// A new target in the polygon the agent stands in: the crowd's quick search ends
// at once with a path of that one polygon.
bool RequestInItsPolygon(const dtCrowdAgent& ag) {
    return ag.targetState == DT_CROWDAGENT_TARGET_REQUESTING && !ag.targetReplan && ag.corridor.getPathCount() >= 1 &&
           ag.corridor.getFirstPoly() == ag.targetRef && dtVisfinite(ag.npos) && dtVisfinite(ag.targetPos);
}

// The crowd's answer to that request.
void TakeRequest(dtCrowdAgent& ag) {
    const dtPolyRef ref = ag.corridor.getFirstPoly();
    ag.corridor.setCorridor(ag.targetPos, &ref, 1);
    ag.boundary.reset();
    ag.partial = false;
    ag.targetState = DT_CROWDAGENT_TARGET_VALID;
    ag.targetReplanTime = 0.0;
}

// dtPointInPolygon's crossing test, on the tile's own vertices. A slot's last
// answer is kept: the point a move ends at is where the next frame's corner starts.
bool Inside(const dtNavMesh& mesh, dtPolyRef ref, const float* pt, SoloSteering::LastInside& last) {
    const std::uint32_t x = std::bit_cast<std::uint32_t>(pt[0]), z = std::bit_cast<std::uint32_t>(pt[2]);
    if (last.ref == ref && ref != 0 && last.x == x && last.z == z) return last.inside;
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    mesh.getTileAndPolyByRefUnsafe(ref, &tile, &poly);
    bool c = false;
    for (int i = 0, j = poly->vertCount - 1; i < poly->vertCount; j = i++) {
        const float* vi = &tile->verts[poly->verts[i] * 3];
        const float* vj = &tile->verts[poly->verts[j] * 3];
        if (((vi[2] > pt[2]) != (vj[2] > pt[2])) && (pt[0] < (vj[0] - vi[0]) * (pt[2] - vi[2]) / (vj[2] - vi[2]) + vi[0]))
            c = !c;
    }
    last = {ref, x, z, c};
    return c;
}

// dtNavMeshQuery::closestPointOnPolyBoundary: a point inside stays (the same
// crossing test); one outside goes to Detour itself.
bool ClosestOnPolygonBoundary(const dtNavMeshQuery& query, dtPolyRef ref, const float* pos, float* closest,
                              SoloSteering::LastInside& last) {
    if (!dtVisfinite(pos)) return false;
    if (Inside(*query.getAttachedNavMesh(), ref, pos, last)) {
        dtVcopy(closest, pos);
        return true;
    }
    return dtStatusSucceed(query.closestPointOnPolyBoundary(ref, pos, closest));
}

// dtPathCorridor::findCorners over a path of one polygon: the straight path is its
// start and its end (one vertex when they meet), then corners too near are dropped.
void FindCorners(dtCrowdAgent& ag, const dtNavMeshQuery& query, SoloSteering::TargetEnd& cached,
                 SoloSteering::LastInside& last) {
    const dtPolyRef ref = ag.corridor.getFirstPoly();
    const float* pos = ag.corridor.getPos();
    float* verts = ag.cornerVerts;
    unsigned char* flags = ag.cornerFlags;
    dtPolyRef* polys = ag.cornerPolys;
    int n = 0;
    float start[3], end[3];
    const float* target = ag.corridor.getTarget();
    if (cached.ref != ref || std::memcmp(cached.target, target, sizeof cached.target) != 0) {
        cached.ref = ref;
        std::memcpy(cached.target, target, sizeof cached.target);
        SoloSteering::LastInside once;
        cached.found = ClosestOnPolygonBoundary(query, ref, target, cached.end, once);
    }
    if (dtVisfinite(target) && ClosestOnPolygonBoundary(query, ref, pos, start, last) && cached.found) {
        dtVcopy(end, cached.end);
        dtVcopy(&verts[0], start);
        flags[0] = DT_STRAIGHTPATH_START;
        polys[0] = ref;
        n = 1;
        if (dtVequal(&verts[0], end)) {
            flags[0] = DT_STRAIGHTPATH_END;
            polys[0] = 0;
        } else {
            dtVcopy(&verts[3], end);
            flags[1] = DT_STRAIGHTPATH_END;
            polys[1] = 0;
            n = 2;
        }
    }
    while (n) {
        if ((flags[0] & DT_STRAIGHTPATH_OFFMESH_CONNECTION) || dtVdist2DSqr(&verts[0], pos) > dtSqr(kMinCornerDistance))
            break;
        --n;
        if (n) {
            std::memmove(flags, flags + 1, sizeof(unsigned char) * n);
            std::memmove(polys, polys + 1, sizeof(dtPolyRef) * n);
            std::memmove(verts, verts + 3, sizeof(float) * 3 * n);
        }
    }
    ag.ncorners = n;
}

// The crowd's steering, operation for operation.
void SmoothSteerDirection(const dtCrowdAgent& ag, float* dir) {
    if (!ag.ncorners) {
        dtVset(dir, 0, 0, 0);
        return;
    }
    const float* p0 = &ag.cornerVerts[0];
    const float* p1 = &ag.cornerVerts[std::min(1, ag.ncorners - 1) * 3];
    float dir0[3], dir1[3];
    dtVsub(dir0, p0, ag.npos);
    dtVsub(dir1, p1, ag.npos);
    dir0[1] = 0;
    dir1[1] = 0;
    const float len0 = dtVlen(dir0);
    const float len1 = dtVlen(dir1);
    if (len1 > 0.001f) dtVscale(dir1, dir1, 1.0f / len1);
    dir[0] = dir0[0] - dir1[0] * len0 * 0.5f;
    dir[1] = 0;
    dir[2] = dir0[2] - dir1[2] * len0 * 0.5f;
    dtVnormalize(dir);
}

void StraightSteerDirection(const dtCrowdAgent& ag, float* dir) {
    if (!ag.ncorners) {
        dtVset(dir, 0, 0, 0);
        return;
    }
    dtVsub(dir, &ag.cornerVerts[0], ag.npos);
    dir[1] = 0;
    dtVnormalize(dir);
}

float DistanceToGoal(const dtCrowdAgent& ag, float range) {
    if (!ag.ncorners) return range;
    if (ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END)
        return std::min(dtVdist2D(ag.npos, &ag.cornerVerts[(ag.ncorners - 1) * 3]), range);
    return range;
}

void DesiredVelocity(dtCrowdAgent& ag) {
    float dvel[3] = {0, 0, 0};
    if (ag.params.updateFlags & DT_CROWD_ANTICIPATE_TURNS)
        SmoothSteerDirection(ag, dvel);
    else
        StraightSteerDirection(ag, dvel);
    const float slowDownRadius = ag.params.radius * 2;
    const float speedScale = DistanceToGoal(ag, slowDownRadius) / slowDownRadius;
    ag.desiredSpeed = ag.params.maxSpeed;
    dtVscale(dvel, dvel, ag.desiredSpeed * speedScale);
    dtVcopy(ag.dvel, dvel);
}

void Integrate(dtCrowdAgent& ag, float dt) {
    const float maxDelta = ag.params.maxAcceleration * dt;
    float dv[3];
    dtVsub(dv, ag.nvel, ag.vel);
    const float ds = dtVlen(dv);
    if (ds > maxDelta) dtVscale(dv, dv, maxDelta / ds);
    dtVadd(ag.vel, ag.vel, dv);
    if (dtVlen(ag.vel) > 0.0001f)
        dtVmad(ag.npos, ag.npos, ag.vel, dt);
    else
        dtVset(ag.vel, 0, 0, 0);
}

// dtPathCorridor::movePosition: a move that ends inside the polygon it starts in
// ends where it was aimed, the path unchanged (unless that polygon comes again
// further on: the path is then cut back to there); any other goes to Detour itself.
void MovePosition(dtCrowdAgent& ag, dtNavMeshQuery& query, const dtQueryFilter* filter, bool flat,
                  SoloSteering::LastInside& last, std::vector<dtPolyRef>& pathCopy) {
    const dtPolyRef ref = ag.corridor.getFirstPoly();
    const int count = ag.corridor.getPathCount();
    const dtPolyRef* path = ag.corridor.getPath();
    if (!dtVisfinite(ag.npos) || !dtVisfinite(ag.corridor.getPos()) || std::find(path + 1, path + count, ref) != path + count ||
        !Inside(*query.getAttachedNavMesh(), ref, ag.npos, last)) {
        ag.corridor.movePosition(ag.npos, &query, filter);
        return;
    }
    float result[3];
    dtVcopy(result, ag.npos);
    float h = ag.corridor.getPos()[1];
    if (flat)
        h = 0.f;
    else
        query.getPolyHeight(ref, result, &h);
    result[1] = h;
    float target[3];
    dtVcopy(target, ag.corridor.getTarget());
    if (count > 1) pathCopy.assign(path, path + count);
    ag.corridor.reset(ref, result);
    if (count > 1)
        ag.corridor.setCorridor(target, pathCopy.data(), count);
    else if (ag.targetState == DT_CROWDAGENT_TARGET_VALID)
        ag.corridor.setCorridor(target, &ref, 1);
}

// The fastest the agent can go in this frame's integration.
float FastestSpeed(const dtCrowdAgent& ag) {
    float s2 = std::max({dtVlenSqr(ag.vel), dtVlenSqr(ag.dvel), dtSqr(ag.params.maxSpeed), dtSqr(ag.desiredSpeed)});
    if (ag.targetState == DT_CROWDAGENT_TARGET_VELOCITY) s2 = std::max(s2, dtVlenSqr(ag.targetPos));
    float s = std::sqrt(s2);
    if (ag.params.updateFlags & DT_CROWD_OBSTACLE_AVOIDANCE) s *= kAvoidanceSpeedFactor;
    return s;
}

}  // namespace

// A polygon's validity under a filter holds for the crowd's whole life (the mesh
// and each filter are fixed by then): each slot remembers the last pair it checked.
bool SoloSteering::Valid(dtNavMeshQuery& query, const dtQueryFilter* filter, int slot, unsigned int ref, int which) {
    Checked& c = checked_[static_cast<std::size_t>(slot) * 2 + static_cast<std::size_t>(which)];
    if (c.ref == ref && c.filter == filter) return true;
    if (!query.isValidPolyRef(ref, filter)) return false;
    c = {ref, filter};
    return true;
}

void SoloSteering::Forget() {
    queueEmpty_ = true;  // a new crowd's queue is empty, its count 0
    noSamples_ = true;
    checked_.clear();
    ends_.clear();
    inside_.clear();
}

void SoloSteering::Before(dtCrowd& crowd, dtNavMeshQuery& query, bool flatMesh, float dt, int slotsInUse) {
    solo_.clear();
    movers_.clear();
    heldCounts_.clear();
    winner_ = -1;
    rest_ = false;
    flat_ = flatMesh;
    const bool noLinks = flatMesh;  // a flat mesh has no off-mesh links either
    if (!enabled_ || !(dt > 0.f)) return;
    const int n = crowd.getAgentCount();
    if (n <= 0) return;
    if (checked_.size() != static_cast<std::size_t>(n) * 2) {
        checked_.assign(static_cast<std::size_t>(n) * 2, {});
        ends_.assign(static_cast<std::size_t>(n), {});
        inside_.assign(static_cast<std::size_t>(n), {});
    }
    dtCrowdAgent* const agents = crowd.getEditableAgent(0);  // one array
    int winner = -1;
    float winnerTime = 0;
    bool anyCandidate = false;
    float maxRadius = 0, maxReach = 0, maxSpeed = 0;
    for (int i = 0, used = std::min(n, slotsInUse); i < used; ++i) {
        const dtCrowdAgent& ag = agents[i];
        if (!ag.active) continue;
        const bool walking = ag.state == DT_CROWDAGENT_STATE_WALKING;
        const bool hasTarget = !NoTargetOrVelocity(ag);
        if (walking) {
            const dtQueryFilter* filter = crowd.getFilter(ag.params.queryFilterType);
            if (!Valid(query, filter, i, ag.corridor.getFirstPoly(), 0)) return;
            if (hasTarget && ag.targetState != DT_CROWDAGENT_TARGET_FAILED && !Valid(query, filter, i, ag.targetRef, 1))
                return;
            if (hasTarget && (ag.params.updateFlags & DT_CROWD_OPTIMIZE_TOPO)) {
                const float t = ag.topologyOptTime + dt;
                if (t >= kTopologyTurnAfter && (winner < 0 || t > winnerTime)) {
                    winner = i;
                    winnerTime = t;
                }
            }
        }
        const bool simple = walking && (ag.params.updateFlags & (DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION)) == 0;
        const bool several = simple && noLinks && SeveralPolygonsToTarget(ag, dt);
        const bool candidate = several || (simple && (ag.targetState == DT_CROWDAGENT_TARGET_NONE ||
                                                      OnePolygonToTarget(ag) || RequestInItsPolygon(ag)));
        anyCandidate = anyCandidate || candidate;
        const float speed = FastestSpeed(ag);
        const float reach = speed * dt * (1.f + kSlack) + kSlack;
        maxSpeed = std::max(maxSpeed, speed);
        movers_.push_back({i, ag.npos[0], ag.npos[2], ag.params.radius, reach, candidate, several});
        maxRadius = std::max(maxRadius, ag.params.radius);
        maxReach = std::max(maxReach, reach);
    }
    // Among many agents, one on a path of several polygons saves little beside the
    // crowd (the corner search and the move cost the same), less than its look.
    if (static_cast<int>(movers_.size()) > kDirectPairs) {
        anyCandidate = false;
        for (Mover& m : movers_) {
            m.candidate = m.candidate && !m.several;
            anyCandidate = anyCandidate || m.candidate;
        }
    }
    if (!anyCandidate) {
        Rest(movers_.empty());
        return;
    }
    // Many agents of which few went solo at the last look: the look costs more
    // than it saves; look again only every few frames (nobody solo in between).
    const bool many = static_cast<int>(movers_.size()) > kDirectPairs;
    if (many && quietFrames_ > 0) {
        --quietFrames_;
        return;
    }
    // The turn's winner may go solo when its path is too short to shorten (under
    // three polygons when the turn comes): the crowd would only restart its count.
    // The others' counts are then kept away from the crowd, which would give the
    // turn to one of them, and counted here.
    if (winner >= 0)
        for (Mover& m : movers_)
            if (m.index == winner) m.candidate = m.candidate && TooShortToShorten(agents[winner]);
    auto takeOver = [&](const Mover& m, bool pushed) {
        dtCrowdAgent& ag = agents[m.index];
        const dtQueryFilter* filter = crowd.getFilter(ag.params.queryFilterType);
        const bool request = ag.targetState == DT_CROWDAGENT_TARGET_REQUESTING;
        if (request) TakeRequest(ag);
        if (ag.targetState == DT_CROWDAGENT_TARGET_VALID && ag.corridor.getPathCount() > 1) {
            // the crowd's own calls, in its order
            ag.ncorners = ag.corridor.findCorners(ag.cornerVerts, ag.cornerFlags, ag.cornerPolys, DT_CROWDAGENT_MAX_CORNERS,
                                                  &query, filter);
            if ((ag.params.updateFlags & DT_CROWD_OPTIMIZE_VIS) && ag.ncorners > 0)
                ag.corridor.optimizePathVisibility(&ag.cornerVerts[std::min(1, ag.ncorners - 1) * 3],
                                                   ag.params.pathOptimizationRange, &query, filter);
            DesiredVelocity(ag);
        } else if (ag.targetState == DT_CROWDAGENT_TARGET_VALID) {
            FindCorners(ag, query, ends_[static_cast<std::size_t>(m.index)], inside_[static_cast<std::size_t>(m.index)]);
            DesiredVelocity(ag);
        }
        ag.state = DT_CROWDAGENT_STATE_INVALID;  // the crowd passes it by
        solo_.push_back({m.index, request, pushed});
        if (m.index == winner) winner_ = winner;
    };
    // A path of several polygons whose first ones are no longer all walkable: the crowd plans again.
    auto plansAgain = [&](const Mover& m) {
        dtCrowdAgent& ag = agents[m.index];
        return ag.targetState == DT_CROWDAGENT_TARGET_VALID && ag.corridor.getPathCount() > 1 &&
               !ag.corridor.isValid(kCheckLookahead, &query, crowd.getFilter(ag.params.queryFilterType));
    };
    FindUntouchable(maxRadius, maxReach, maxSpeed);
    // Every agent simple (and few): those that may touch are pushed apart here as
    // the crowd pushes them, and the crowd has nothing left to do.
    bool everyoneSimple = !many && queueEmpty_ && noSamples_;
    for (std::size_t k = 0; k < movers_.size(); ++k) {
        const Mover& m = movers_[k];
        everyoneSimple = everyoneSimple && m.candidate && std::isfinite(m.x) && std::isfinite(m.z) &&
                         !(touchable_[k] && plansAgain(m));
    }
    for (std::size_t k = 0; k < movers_.size(); ++k)
        if (movers_[k].candidate && !touchable_[k]) {
            if (plansAgain(movers_[k]))
                everyoneSimple = false;
            else
                takeOver(movers_[k], false);
        }
    if (everyoneSimple && solo_.size() < movers_.size() && FindNeighbours(agents))
        for (std::size_t k = 0; k < movers_.size(); ++k)
            if (touchable_[k]) {
                takeOver(movers_[k], true);
                ++pushed_;
            }
    if (winner_ >= 0)
        for (const Mover& m : movers_) {
            dtCrowdAgent& ag = agents[m.index];
            if (ag.state == DT_CROWDAGENT_STATE_WALKING && !NoTargetOrVelocity(ag) &&
                (ag.params.updateFlags & DT_CROWD_OPTIMIZE_TOPO)) {
                ag.params.updateFlags &= static_cast<unsigned char>(~DT_CROWD_OPTIMIZE_TOPO);
                heldCounts_.push_back(m.index);
            }
        }
    total_ += static_cast<long long>(solo_.size());
    quietFrames_ = many && solo_.size() * kWorthwhileShare < movers_.size() ? kQuietFrames : 0;
    Rest(solo_.size() == movers_.size());
}

void SoloSteering::Rest(bool everyoneSolo) {
    rest_ = everyoneSolo && queueEmpty_ && noSamples_;
    rests_ += rest_ ? 1 : 0;
}

// A search enters the path queue only for an agent whose target waits for it, and
// leaves it when that agent takes the result in the same update (it is then
// valid, or failed). Any other end (a target still waiting, a failed search that
// asks again, a failed target) may leave one there.
void SoloSteering::Watch(dtCrowd& crowd, int slotsInUse) {
    if (!queueEmpty_) return;  // the crowd runs from now on anyway
    bool avoidance = false;
    const dtCrowdAgent* const agents = crowd.getEditableAgent(0);  // one array
    for (int i = 0, used = std::min(crowd.getAgentCount(), slotsInUse); i < used; ++i) {
        const dtCrowdAgent& ag = agents[i];
        if (!ag.active) continue;
        const unsigned char t = ag.targetState;
        if (t != DT_CROWDAGENT_TARGET_NONE && t != DT_CROWDAGENT_TARGET_VALID && t != DT_CROWDAGENT_TARGET_VELOCITY)
            queueEmpty_ = false;
        avoidance = avoidance || (ag.params.updateFlags & DT_CROWD_OBSTACLE_AVOIDANCE) != 0;
    }
    noSamples_ = !avoidance;
}

void SoloSteering::After(dtCrowd& crowd, dtNavMeshQuery& query, float dt) {
    if (solo_.empty()) return;  // held counts come with a solo winner
    dtCrowdAgent* const agents = crowd.getEditableAgent(0);
    for (int index : heldCounts_) {  // as the crowd counts those that do not win
        dtCrowdAgent& ag = agents[index];
        ag.params.updateFlags |= DT_CROWD_OPTIMIZE_TOPO;
        ag.topologyOptTime += dt;
    }
    // Up to the push apart: the timers, the boundary upkeep, integration.
    auto steer = [&](const Solo& solo) {
        dtCrowdAgent& ag = agents[solo.index];
        ag.state = DT_CROWDAGENT_STATE_WALKING;
        const dtQueryFilter* filter = crowd.getFilter(ag.params.queryFilterType);
        if (!solo.request) ag.targetReplanTime += dt;  // a request's answer set it to 0 after the count
        if (ag.targetState == DT_CROWDAGENT_TARGET_VALID && (ag.params.updateFlags & DT_CROWD_OPTIMIZE_TOPO))
            ag.topologyOptTime = solo.index == winner_ ? 0.f : ag.topologyOptTime + dt;  // the winner's count restarts
        const float updateThr = ag.params.collisionQueryRange * 0.25f;
        if (dtVdist2DSqr(ag.npos, ag.boundary.getCenter()) > dtSqr(updateThr) || !ag.boundary.isValid(&query, filter))
            ag.boundary.update(ag.corridor.getFirstPoly(), ag.npos, ag.params.collisionQueryRange, &query, filter);
        dtVcopy(ag.nvel, ag.dvel);
        Integrate(ag, dt);
    };
    // The move along the mesh.
    auto move = [&](const Solo& solo) {
        dtCrowdAgent& ag = agents[solo.index];
        const dtQueryFilter* filter = crowd.getFilter(ag.params.queryFilterType);
        MovePosition(ag, query, filter, flat_, inside_[static_cast<std::size_t>(solo.index)], pathCopy_);
        dtVcopy(ag.npos, ag.corridor.getPos());
        if (NoTargetOrVelocity(ag)) {
            ag.corridor.reset(ag.corridor.getFirstPoly(), ag.npos);
            ag.partial = false;
        }
    };
    // Those that may touch: all integrated, then pushed apart as the crowd pushes,
    // the untouched ones still where they stood (as during the crowd's update).
    bool anyPushed = false;
    for (const Solo& solo : solo_)
        if (solo.pushed) {
            steer(solo);
            anyPushed = true;
        }
    if (anyPushed) PushApart(agents);
    for (const Solo& solo : solo_) {
        if (!solo.pushed) {
            steer(solo);
            dtCrowdAgent& ag = agents[solo.index];
            for (int pass = 0; pass < kPushPasses; ++pass) {  // nobody near: each pass moves it by +0
                dtVset(ag.disp, 0, 0, 0);
                dtVadd(ag.npos, ag.npos, ag.disp);
            }
        }
        move(solo);
    }
}

// The crowd's neighbour lists for those that may touch, from where everyone
// stands: the nearest few within the agent's query range, nearest first. Two at
// the very same distance would be ordered by the crowd's own grid: then the crowd
// does it (false), and nothing is changed.
bool SoloSteering::FindNeighbours(dtCrowdAgent* agents) {
    const std::size_t n = movers_.size();
    if (neighbours_.size() < n * DT_CROWDAGENT_MAX_NEIGHBOURS) neighbours_.resize(n * DT_CROWDAGENT_MAX_NEIGHBOURS);
    if (neighbourCounts_.size() < n) neighbourCounts_.resize(n);
    dtCrowdNeighbour near[kDirectPairs];
    for (std::size_t k = 0; k < n; ++k) {
        if (!touchable_[k]) continue;
        const dtCrowdAgent& ag = agents[movers_[k].index];
        const float range = ag.params.collisionQueryRange;
        int count = 0;
        for (std::size_t j = 0; j < n; ++j) {
            if (j == k) continue;
            const dtCrowdAgent& other = agents[movers_[j].index];
            float diff[3];
            dtVsub(diff, ag.npos, other.npos);
            if (std::fabs(diff[1]) >= (ag.params.height + other.params.height) / 2.0f) continue;
            diff[1] = 0;
            const float distSqr = dtVlenSqr(diff);
            if (distSqr > dtSqr(range)) continue;
            int at = count++;  // kept in order as they come
            for (; at > 0 && near[at - 1].dist > distSqr; --at) near[at] = near[at - 1];
            if (at > 0 && !(near[at - 1].dist < distSqr)) return false;  // a tie
            near[at] = {movers_[j].index, distSqr};
        }
        neighbourCounts_[k] = std::min(count, DT_CROWDAGENT_MAX_NEIGHBOURS);
        std::copy_n(near, neighbourCounts_[k], &neighbours_[k * DT_CROWDAGENT_MAX_NEIGHBOURS]);
    }
    for (std::size_t k = 0; k < n; ++k) {
        if (!touchable_[k]) continue;
        dtCrowdAgent& ag = agents[movers_[k].index];
        ag.nneis = neighbourCounts_[k];
        std::copy_n(&neighbours_[k * DT_CROWDAGENT_MAX_NEIGHBOURS], ag.nneis, ag.neis);
    }
    return true;
}

// The crowd's four passes of pushing overlapping agents apart, operation for operation.
void SoloSteering::PushApart(dtCrowdAgent* agents) const {
    for (int pass = 0; pass < kPushPasses; ++pass) {
        for (const Solo& solo : solo_) {
            if (!solo.pushed) continue;
            dtCrowdAgent& ag = agents[solo.index];
            dtVset(ag.disp, 0, 0, 0);
            float w = 0;
            for (int j = 0; j < ag.nneis; ++j) {
                const int other = ag.neis[j].idx;
                const dtCrowdAgent& nei = agents[other];
                float diff[3];
                dtVsub(diff, ag.npos, nei.npos);
                diff[1] = 0;
                float dist = dtVlenSqr(diff);
                if (dist > dtSqr(ag.params.radius + nei.params.radius)) continue;
                dist = std::sqrt(dist);
                float pen = (ag.params.radius + nei.params.radius) - dist;
                if (dist < 0.0001f) {  // on one spot: apart by the desired velocity's sides
                    if (solo.index > other)
                        dtVset(diff, -ag.dvel[2], 0, ag.dvel[0]);
                    else
                        dtVset(diff, ag.dvel[2], 0, -ag.dvel[0]);
                    pen = 0.01f;
                } else {
                    pen = (1.0f / dist) * (pen * 0.5f) * kPushFactor;
                }
                dtVmad(ag.disp, ag.disp, diff, pen);
                w += 1.0f;
            }
            if (w > 0.0001f) {
                const float iw = 1.0f / w;
                dtVscale(ag.disp, ag.disp, iw);
            }
        }
        for (const Solo& solo : solo_)
            if (solo.pushed) dtVadd(agents[solo.index].npos, agents[solo.index].npos, agents[solo.index].disp);
    }
}

// Marks the agents that may touch another in this frame: those near enough to
// another to touch with their own motion alone, then, again and again, whoever
// a touched (so pushed) agent may reach with its pushes on top.
//
// How far pushes can carry an agent: a pass moves it by at most 0.35 of its
// deepest overlap (or 0.01 of its desired speed, for two agents on one spot),
// and can deepen any overlap by two such moves. So with the deepest overlap the
// motion alone can make, the four passes add up to a bound; so does 0.35 of the
// two radii a pass, an overlap being never deeper. The smaller is taken (the
// deepest overlap is looked for only among a few touched agents).
//
// Each look stops at the first agent near enough, so a dense crowd costs a few
// looks an agent, not one for every pair.
void SoloSteering::FindUntouchable(float maxRadius, float maxReach, float maxSpeed) {
    const int n = static_cast<int>(movers_.size());
    touchable_.assign(static_cast<std::size_t>(n), 0);
    for (const Mover& m : movers_)
        if (!std::isfinite(m.x) || !std::isfinite(m.z) || !std::isfinite(m.reach)) {
            touchable_.assign(static_cast<std::size_t>(n), 1);  // nothing to reason about
            return;
        }
    const double push = kPushPasses * kPushPerPass * (1.0 + kSlack);
    const double onOneSpot = kOneSpotPush * double(maxSpeed) * (1.0 + kSlack);
    auto gap = [](const Mover& a, const Mover& b) {  // between their reaches; < 0: they may touch
        const double dx = double(a.x) - b.x, dz = double(a.z) - b.z;
        return std::sqrt(dx * dx + dz * dz) - (double(a.radius) + b.radius + a.reach + b.reach + kSlack);
    };
    auto within = [](const Mover& a, const Mover& b, double margin) {  // gap(a, b) <= margin, without a root
        const double dx = double(a.x) - b.x, dz = double(a.z) - b.z;
        const double reach = double(a.radius) + b.radius + a.reach + b.reach + kSlack + margin;
        return dx * dx + dz * dz <= reach * reach;
    };

    // The grid: cells wide enough that any two agents that matter share a cell or touch corners.
    const double cell = 2.0 * maxRadius + 2.0 * maxReach + push * 2.0 * maxRadius + kPushPasses * onOneSpot + 2.0 * kSlack;
    const bool direct = n <= kDirectPairs || !std::isfinite(cell) || !(cell > 0);
    auto cellOf = [&](double v) { return static_cast<std::int64_t>(std::floor(v / cell)); };
    auto keyOf = [](std::int64_t cx, std::int64_t cz) {
        return (static_cast<std::uint64_t>(cx) << 32) ^ static_cast<std::uint32_t>(cz);
    };
    if (!direct) {
        cells_.clear();
        for (int k = 0; k < n; ++k) cells_.emplace_back(keyOf(cellOf(movers_[k].x), cellOf(movers_[k].z)), k);
        std::sort(cells_.begin(), cells_.end());
        std::size_t filled = 0;
        for (std::size_t i = 0; i < cells_.size(); ++i) filled += (i == 0 || cells_[i].first != cells_[i - 1].first) ? 1 : 0;
        if (static_cast<double>(n) > kCrowdedCell * static_cast<double>(filled)) {  // crowded: little can go solo
            touchable_.assign(static_cast<std::size_t>(n), 1);
            return;
        }
        // Each filled cell's run of agents, found by hashing its key.
        std::size_t slots = 16;
        while (slots < 2 * filled) slots *= 2;
        runs_.assign(slots, {});
        for (std::size_t i = 0; i < cells_.size();) {
            std::size_t j = i;
            while (j < cells_.size() && cells_[j].first == cells_[i].first) ++j;
            for (std::size_t h = Hash(cells_[i].first) & (slots - 1);; h = (h + 1) & (slots - 1))
                if (runs_[h].end == 0) {
                    runs_[h] = {cells_[i].first, static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(j)};
                    break;
                }
            i = j;
        }
    }
    // Calls `visit` with every other agent that may matter to `k` until it answers true.
    // A crowd too dense for the grid to help costs the looks of a few agents each,
    // then everyone stays with the crowd.
    long long looksLeft = std::max<long long>(static_cast<long long>(kLooksPerAgent) * n, kLeastLooks);
    bool gaveUp = false;
    auto anyNear = [&](int k, auto&& visit) {
        if (direct) {
            for (int j = 0; j < n; ++j)
                if (j != k && visit(j)) return true;
            return false;
        }
        const std::int64_t cx = cellOf(movers_[k].x), cz = cellOf(movers_[k].z);
        for (std::int64_t dx = -1; dx <= 1; ++dx)
            for (std::int64_t dz = -1; dz <= 1; ++dz) {
                const std::uint64_t key = keyOf(cx + dx, cz + dz);
                const std::size_t mask = runs_.size() - 1;
                std::size_t h = Hash(key) & mask;
                while (runs_[h].end != 0 && runs_[h].key != key) h = (h + 1) & mask;
                for (std::uint32_t i = runs_[h].begin; i < runs_[h].end; ++i) {
                    const int j = cells_[i].second;
                    if (j == k) continue;
                    if (--looksLeft < 0) {
                        gaveUp = true;
                        return true;
                    }
                    if (visit(j)) return true;
                }
            }
        return false;
    };
    auto giveUp = [&] { touchable_.assign(static_cast<std::size_t>(n), 1); };

    int touched = 0;
    auto touch = [&](int k) {
        touched += touchable_[k] ? 0 : 1;
        touchable_[k] = 1;
    };
    if (direct) {  // each pair once, none whose two are both touched already
        for (int k = 0; k < n; ++k)
            for (int j = k + 1; j < n; ++j)
                if (!(touchable_[k] && touchable_[j]) && within(movers_[k], movers_[j], 0.0)) {
                    touch(k);
                    touch(j);
                }
    } else {
        for (int k = 0; k < n; ++k) {
            if (touchable_[k]) continue;
            anyNear(k, [&](int j) {
                if (!within(movers_[k], movers_[j], 0.0)) return false;
                touch(k);
                touch(j);
                return true;
            });
        }
    }
    if (gaveUp) return giveUp();
    if (touched == 0) return;  // nobody within reach of anyone: no push to pass on
    bool candidateLeft = false;
    for (int k = 0; k < n && !candidateLeft; ++k) candidateLeft = movers_[k].candidate && !touchable_[k];
    if (!candidateLeft) return;

    double byOverlap = std::numeric_limits<double>::infinity();
    if (touched <= kDirectPairs) {
        double deepest = 0;  // the deepest overlap the motion alone can make
        for (int k = 0; k < n; ++k)
            if (touchable_[k])
                anyNear(k, [&](int j) {
                    if (touchable_[j] && j > k) deepest = std::max(deepest, -gap(movers_[k], movers_[j]));
                    return false;
                });
        if (gaveUp) return giveUp();
        byOverlap = 0;
        for (int pass = 0; pass < kPushPasses; ++pass) {
            const double move = kPushPerPass * (1.0 + kSlack) * deepest + onOneSpot;
            byOverlap += move;
            deepest += 2.0 * move;
        }
    }
    auto pushOf = [&](const Mover& m) {
        return std::min(push * (m.radius + maxRadius) + kPushPasses * onOneSpot, byOverlap);
    };
    for (bool grew = true; grew && candidateLeft;) {
        grew = false;
        for (int k = 0; k < n; ++k) {
            if (touchable_[k]) continue;
            if (anyNear(k, [&](int j) { return touchable_[j] && within(movers_[k], movers_[j], pushOf(movers_[j])); })) {
                if (gaveUp) return giveUp();
                touchable_[k] = 1;
                grew = true;
            }
        }
        candidateLeft = false;
        for (int k = 0; k < n && !candidateLeft; ++k) candidateLeft = movers_[k].candidate && !touchable_[k];
    }
}

}  // namespace engine
