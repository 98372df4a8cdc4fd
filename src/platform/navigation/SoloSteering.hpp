#pragma once
#include <cstdint>
#include <vector>

class dtCrowd;
class dtNavMeshQuery;
class dtQueryFilter;
struct dtCrowdAgent;
struct dtCrowdNeighbour;

namespace engine {

// Steers, in the crowd's stead, the agents whose step this frame involves no one
// else, and does it with the crowd's own arithmetic (the same corner, the same
// speed and acceleration limits, the same float operations in the same order), so
// that a run is the same to the bit with or without it. Most of the crowd's time
// goes to agents walking inside one polygon, or standing, far from everyone.
//
// An agent goes solo for a frame when all of these hold:
// - it walks (a valid polygon), without avoidance or separation (those read the
//   others), and is not over an off-mesh link;
// - it has no move target (arrived or still), or its path is one polygon that
//   holds its target, or it asks for a new target in the polygon it stands in
//   (the crowd's quick search would answer at once with that one polygon: the
//   answer is given here, as the crowd gives it), or it follows a path of several
//   polygons that the crowd's checks leave alone this frame (no new plan due, the
//   first polygons still walkable, a mesh with no off-mesh links: then its corners
//   and the shortening along the line of sight are the crowd's own calls);
// - nobody can touch it this frame: the crowd's only say over an agent without
//   avoidance is the push apart of agents that overlap, so the agent must stay
//   farther from every other than their radii, counting how far each can move
//   in the frame and how far a pushed one can be pushed;
// - it would not win this frame's path-shortening turn (the crowd gives that to
//   one agent a frame: taking the winner away would hand it to another), unless
//   its path is too short to shorten: then the others' turn counts are kept
//   from the crowd for the frame and counted here;
// - every walking agent's polygon and target polygon are still valid (else the
//   crowd may move or stop one before the rest is decided; nobody goes solo).
// Looking is kept cheap: among many agents, paths of several polygons stay with
// the crowd, a crowded grid or a spent budget of looks leaves everyone with it,
// and a look that sends few solo is followed by a few frames without one. Going
// solo or not never changes a run.
//
// During the crowd's update a solo agent is marked as not walking, so the crowd
// passes it by everywhere but in its neighbour grid: it stays active, in the same
// slot and order, and the others see it where it stands, with the velocity it
// had; its desired velocity is set before the update, as the crowd sets it
// before anyone plans. After the update it walks again and finishes its step:
// the crowd's timers, its boundary upkeep, integration, the push-apart passes
// (which move it by nothing) and the move along the mesh. Its neighbour list is
// left as it was: the crowd rebuilds it before any use.
//
// When every agent is simple (all but the nobody-can-touch rule hold, for at most
// a few dozen agents, no two of an agent's neighbours lie at the very same
// distance, and the crowd may rest as below), those that may touch are steered
// here too: the same steps, with the crowd's neighbour lists (the nearest few
// within the query range, nearest first) and its four push-apart passes, done
// after all of them are integrated and before the untouched ones are, as during
// the crowd's update.
//
// When every agent is steered here, the crowd's update is left out altogether:
// with all of them marked as not walking it would change nothing anyone reads, as
// long as its path queue holds no search (then its update only turns the queue's
// head once round) and its count of avoidance samples is already 0. The crowd's own
// neighbour grid is then left as the last update made it: it is rebuilt before
// any use. Both conditions are watched after each update the crowd does run: a
// target left pending or failed there may have left a search in the queue, and
// from then on, for that crowd's life, the crowd always runs.
class SoloSteering {
public:
    // Picks this frame's solo agents and marks them (just before dtCrowd::update).
    // Slots from `slotsInUse` on hold no agent.
    void Before(dtCrowd& crowd, dtNavMeshQuery& query, bool flatMesh, float dt, int slotsInUse);
    // Whether this frame's dtCrowd::update may be left out (set by Before).
    bool crowdMayRest() const { return rest_; }
    // Just after a dtCrowd::update that ran: what it may have left behind.
    void Watch(dtCrowd& crowd, int slotsInUse);
    // Hands them back and finishes their step (just after dtCrowd::update).
    void After(dtCrowd& crowd, dtNavMeshQuery& query, float dt);

    // A new crowd (or mesh): what was checked of the old one no longer holds.
    void Forget();

    // Off, every agent goes through the crowd (tests compare the two).
    void SetEnabled(bool on) { enabled_ = on; }
    bool enabled() const { return enabled_; }
    // Agents steered here in the last frame, and in all frames so far.
    int lastCount() const { return static_cast<int>(solo_.size()); }
    long long totalCount() const { return total_; }
    // Frames the crowd's update was left out, and agent-frames pushed apart here, in all.
    long long restCount() const { return rests_; }
    long long pushedCount() const { return pushed_; }

    // Where a path of one polygon ends, as last worked out for a crowd slot.
    struct TargetEnd {
        float target[3] = {0, 0, 0};
        unsigned int ref = 0;
        float end[3] = {0, 0, 0};
        bool found = false;
    };

    // A crowd slot's last point-in-polygon answer (the point's bits).
    struct LastInside {
        unsigned int ref = 0;
        std::uint32_t x = 0, z = 0;
        bool inside = false;
    };

private:
    struct Mover {
        int index;      // in the crowd
        float x, z;     // where it stands
        float radius;
        float reach;    // the farthest it can move in the frame, pushes aside
        bool candidate;
        bool several;  // on a path of several polygons
    };
    struct Checked {
        unsigned int ref = 0;
        const dtQueryFilter* filter = nullptr;
    };
    void Rest(bool everyoneSolo);
    void FindUntouchable(float maxRadius, float maxReach, float maxSpeed);
    bool Valid(dtNavMeshQuery& query, const dtQueryFilter* filter, int slot, unsigned int ref, int which);

    bool enabled_ = true;
    bool flat_ = false;
    long long total_ = 0;
    long long rests_ = 0;
    long long pushed_ = 0;
    bool rest_ = false;
    bool queueEmpty_ = true;   // the crowd's path queue holds no search
    bool noSamples_ = true;    // its count of avoidance samples is 0
    int quietFrames_ = 0;  // frames left before the next look, when looks lately found few
    struct Solo {
        int index;     // in the crowd
        bool request;  // its new target was answered here
        bool pushed;   // it may touch others: pushed apart here as the crowd would
    };
    bool FindNeighbours(dtCrowdAgent* agents);
    void PushApart(dtCrowdAgent* agents) const;
    std::vector<Solo> solo_;
    std::vector<Checked> checked_;  // per crowd slot: its first polygon, its target polygon
    std::vector<TargetEnd> ends_;   // per crowd slot
    std::vector<LastInside> inside_;  // per crowd slot
    std::vector<Mover> movers_;
    std::vector<dtCrowdNeighbour> neighbours_;  // per mover that may touch: its neighbour list
    std::vector<int> neighbourCounts_;
    int winner_ = -1;               // this frame's shortening turn, when it went to a solo agent
    std::vector<int> heldCounts_;   // agents whose turn counts are kept from the crowd this frame
    std::vector<unsigned int> pathCopy_;
    std::vector<std::uint8_t> touchable_;
    struct Run {  // a filled cell of the grid: its agents are cells_[begin, end)
        std::uint64_t key = 0;
        std::uint32_t begin = 0, end = 0;
    };
    std::vector<std::pair<std::uint64_t, int>> cells_;
    std::vector<Run> runs_;  // open addressing by the cell's key
};

}  // namespace engine
