#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace engine {

// One walkable convex polygon of the game's (x, y) plane with its area type
// (0..15; an agent's area mask has one bit per area).
struct WalkablePolygon {
    std::vector<glm::vec2> points;  // either winding
    int area = 0;
};

// A Detour navigation mesh made straight from convex polygons (no Recast
// rasterising, so borders stay exact). The game's (x, y) maps to Detour's
// (x, 0, y); Detour wants polygons clockwise in (x, y), so windings are fixed
// here. Polygons meet where their edges touch: a vertex lying on another
// polygon's edge splits that edge, and a polygon of more than six vertices is
// cut into fans, so neighbours link without the content doing anything.
class NavMesh {
public:
    static constexpr int kMaxAreas = 16;
    static constexpr std::uint32_t kAllAreas = 0xffffu;

    // Null (and a reason in `error`) when the polygons cannot make a mesh.
    static std::unique_ptr<NavMesh> Build(const std::vector<WalkablePolygon>& polygons, std::string* error = nullptr);
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // The closest point of the walkable areas in `areaMask` within `maxDistance`.
    std::optional<glm::vec2> NearestPoint(glm::vec2 p, std::uint32_t areaMask = kAllAreas,
                                          float maxDistance = 100.f) const;
    // As NearestPoint, with the polygon's reference (a dtPolyRef; 0 when none).
    // `near`, a polygon the point is likely in, is looked at first.
    unsigned int NearestPolygon(glm::vec2 p, const dtQueryFilter& filter, float maxDistance, glm::vec2* point,
                                unsigned int near = 0) const;
    // The area type under a point, if it is on the mesh.
    std::optional<int> AreaAt(glm::vec2 p) const;

    int polygonCount() const { return polygonCount_; }
    // Every height on it is +0 and it has no off-mesh links (as Build makes it).
    bool flat() const { return flat_; }
    const dtNavMesh& mesh() const { return *mesh_; }
    dtNavMesh& mesh() { return *mesh_; }
    dtNavMeshQuery& query() const { return *query_; }

    static void SetFilter(dtQueryFilter& filter, std::uint32_t areaMask);

    // Inside the polygon, which the filter lets through, and clear of its edges: the
    // nearest polygon to the point is this one, and its nearest point the point.
    bool WellInside(unsigned int polygon, glm::vec2 p, const dtQueryFilter& filter) const;

private:
    NavMesh();
    bool AllAtHeightZero() const;
    void MakeEdgeLines();
    struct EdgeLine {
        double nx, nz, c;  // inside where nx * x + nz * y > c
    };
    std::vector<EdgeLine> edges_;
    std::vector<int> firstEdge_;  // polygon i's edges: [firstEdge_[i], firstEdge_[i + 1])
    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    int polygonCount_ = 0;
    bool flat_ = false;
};

}  // namespace engine
