#include "platform/navigation/NavMesh.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <map>

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <fmt/format.h>

namespace engine {

// References are passed around as unsigned int here and in the header, so 64-bit ones would lose
// their upper half.
static_assert(sizeof(dtPolyRef) == sizeof(unsigned int), "Detour built with 64-bit polygon references");

namespace {

constexpr unsigned short kNone = 0xffff;  // no vertex / border edge
constexpr int kNvp = DT_VERTS_PER_POLYGON;

using Grid = glm::i64vec2;  // a vertex on the mesh's grid

// Positive when b lies to the left of the line from o to a, zero when the three are in line:
// (0,0), (1,0), (0,1) gives 1. Integer arithmetic keeps the zero test exact.
long long Cross(Grid o, Grid a, Grid b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Shoelace sum, with j trailing i and starting at the last point to close the loop.
// Counter-clockwise is positive: the unit square (0,0), (1,0), (1,1), (0,1) gives 2.
double TwiceArea(const std::vector<glm::vec2>& p) {
    double a = 0;
    for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) a += double(p[j].x) * p[i].y - double(p[i].x) * p[j].y;
    return a;
}

// Convex, allowing straight runs; the points are clockwise.
bool ConvexClockwise(const std::vector<Grid>& p) {
    const std::size_t n = p.size();
    for (std::size_t i = 0; i < n; ++i)
        if (Cross(p[i], p[(i + 1) % n], p[(i + 2) % n]) > 0) return false;
    return true;
}

// False for a vertex in line with both its neighbours. A polygon whose vertices are all like that
// has no area.
bool IsCorner(const std::vector<unsigned short>& poly, const std::vector<Grid>& verts, std::size_t i) {
    const std::size_t n = poly.size();
    return Cross(verts[poly[(i + n - 1) % n]], verts[poly[i]], verts[poly[(i + 1) % n]]) != 0;
}

}  // namespace

NavMesh::NavMesh() = default;

// The query points into the mesh, so it goes first. Both calls accept null, which lets Build drop
// a half-made object.
NavMesh::~NavMesh() {
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
}

// Detour takes integer vertices on a grid (world = bmin + v * cs), polygons of at
// most six vertices, and each edge's neighbour. Shared vertices are welded by
// grid cell, so neighbours are the polygons that use the same two vertices for
// an edge.
std::unique_ptr<NavMesh> NavMesh::Build(const std::vector<WalkablePolygon>& input, std::string* error) {
    auto fail = [&](std::string why) -> std::unique_ptr<NavMesh> {
        if (error) *error = std::move(why);
        return nullptr;
    };
    if (input.empty()) return fail("no walkable polygons");

    glm::vec2 lo(INFINITY), hi(-INFINITY);
    for (std::size_t i = 0; i < input.size(); ++i) {
        const auto& poly = input[i];
        if (poly.points.size() < 3) return fail(fmt::format("polygon {} has fewer than 3 points", i));
        if (poly.area < 0 || poly.area >= kMaxAreas) return fail(fmt::format("polygon {} has area {} (0..15)", i, poly.area));
        for (glm::vec2 p : poly.points) {
            if (!std::isfinite(p.x) || !std::isfinite(p.y)) return fail(fmt::format("polygon {} has a point that is not finite", i));
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
    }
    const float extent = std::max(hi.x - lo.x, hi.y - lo.y);
    const float cs = std::max(0.01f, extent / 60000.f);  // one centimetre unless the mesh is huge
    const float ch = 0.01f;

    // Weld vertices by grid cell.
    std::vector<Grid> verts;
    std::map<std::pair<long long, long long>, unsigned short> index;
    auto vertexOf = [&](glm::vec2 p) -> unsigned short {
        Grid g(std::llround((p.x - lo.x) / cs), std::llround((p.y - lo.y) / cs));
        auto [it, fresh] = index.try_emplace({g.x, g.y}, static_cast<unsigned short>(verts.size()));
        if (fresh) verts.push_back(g);
        return it->second;
    };
    std::vector<std::vector<unsigned short>> polys;
    std::vector<int> areas;
    for (std::size_t i = 0; i < input.size(); ++i) {
        std::vector<glm::vec2> pts = input[i].points;
        if (TwiceArea(pts) > 0) std::reverse(pts.begin(), pts.end());  // Detour wants clockwise in (x, y)
        std::vector<unsigned short> poly;
        for (glm::vec2 p : pts) {
            unsigned short v = vertexOf(p);
            if (poly.empty() || poly.back() != v) poly.push_back(v);
        }
        while (poly.size() > 1 && poly.front() == poly.back()) poly.pop_back();
        std::vector<Grid> g;
        for (auto v : poly) g.push_back(verts[v]);
        if (poly.size() < 3) return fail(fmt::format("polygon {} is too small", i));
        if (!ConvexClockwise(g)) return fail(fmt::format("polygon {} is not convex", i));
        bool flat = true;
        for (std::size_t k = 0; k < poly.size() && flat; ++k) flat = !IsCorner(poly, verts, k);
        if (flat) return fail(fmt::format("polygon {} has no area", i));
        polys.push_back(std::move(poly));
        areas.push_back(input[i].area);
    }
    if (verts.size() >= kNone) return fail("too many vertices");

    // A vertex lying inside another polygon's edge splits that edge, so the two
    // polygons share the piece.
    for (auto& poly : polys) {
        std::vector<unsigned short> out;
        for (std::size_t k = 0; k < poly.size(); ++k) {
            const Grid a = verts[poly[k]], b = verts[poly[(k + 1) % poly.size()]];
            out.push_back(poly[k]);
            std::vector<std::pair<double, unsigned short>> inside;
            const double len2 = double(b.x - a.x) * (b.x - a.x) + double(b.y - a.y) * (b.y - a.y);
            for (std::size_t v = 0; v < verts.size(); ++v) {
                const Grid p = verts[v];
                const double t = (double(p.x - a.x) * (b.x - a.x) + double(p.y - a.y) * (b.y - a.y)) / len2;
                if (t <= 0 || t >= 1) continue;
                const double dist = std::abs(double(Cross(a, b, p))) / std::sqrt(len2);  // in cells
                if (dist <= 0.75) inside.emplace_back(t, static_cast<unsigned short>(v));
            }
            std::sort(inside.begin(), inside.end());
            for (auto& [t, v] : inside) out.push_back(v);
        }
        poly = std::move(out);
    }

    // More than six vertices: fans from a corner, each piece convex.
    std::vector<std::vector<unsigned short>> pieces;
    std::vector<int> pieceAreas;
    for (std::size_t i = 0; i < polys.size(); ++i) {
        auto poly = polys[i];
        if (poly.size() <= kNvp) {
            pieces.push_back(poly);
            pieceAreas.push_back(areas[i]);
            continue;
        }
        std::size_t corner = 0;
        while (!IsCorner(poly, verts, corner)) ++corner;
        std::rotate(poly.begin(), poly.begin() + static_cast<long>(corner), poly.end());
        for (std::size_t start = 1; start + 1 < poly.size(); start += kNvp - 2) {
            std::vector<unsigned short> piece{poly[0]};
            for (std::size_t k = start; k < poly.size() && piece.size() < kNvp; ++k) piece.push_back(poly[k]);
            bool flat = true;
            for (std::size_t k = 0; k < piece.size() && flat; ++k) flat = !IsCorner(piece, verts, k);
            if (!flat) {
                pieces.push_back(std::move(piece));
                pieceAreas.push_back(areas[i]);
            }
        }
    }
    if (pieces.size() >= kNone) return fail("too many polygons");

    // Neighbours: the polygon that has the same edge the other way round.
    std::map<std::pair<unsigned short, unsigned short>, unsigned short> edgeOwner;
    for (std::size_t p = 0; p < pieces.size(); ++p)
        for (std::size_t k = 0; k < pieces[p].size(); ++k)
            edgeOwner[{pieces[p][k], pieces[p][(k + 1) % pieces[p].size()]}] = static_cast<unsigned short>(p);
    std::vector<unsigned short> polyData(pieces.size() * 2 * kNvp, kNone);
    std::vector<unsigned short> flags(pieces.size());
    std::vector<unsigned char> polyAreas(pieces.size());
    for (std::size_t p = 0; p < pieces.size(); ++p) {
        unsigned short* row = &polyData[p * 2 * kNvp];
        const auto& piece = pieces[p];
        for (std::size_t k = 0; k < piece.size(); ++k) {
            row[k] = piece[k];
            auto it = edgeOwner.find({piece[(k + 1) % piece.size()], piece[k]});
            row[kNvp + k] = it != edgeOwner.end() ? it->second : kNone;
        }
        polyAreas[p] = static_cast<unsigned char>(pieceAreas[p]);
        flags[p] = static_cast<unsigned short>(1u << pieceAreas[p]);  // the filters test flags, one bit per area
    }
    std::vector<unsigned short> vertData;
    for (Grid g : verts) {
        if (g.x > 0xfffe || g.y > 0xfffe) return fail("mesh too large");
        vertData.insert(vertData.end(), {static_cast<unsigned short>(g.x), 0, static_cast<unsigned short>(g.y)});
    }

    dtNavMeshCreateParams params{};
    params.verts = vertData.data();
    params.vertCount = static_cast<int>(verts.size());
    params.polys = polyData.data();
    params.polyFlags = flags.data();
    params.polyAreas = polyAreas.data();
    params.polyCount = static_cast<int>(pieces.size());
    params.nvp = kNvp;
    params.walkableHeight = 2.f;
    params.walkableRadius = 0.f;
    params.walkableClimb = 0.5f;
    params.bmin[0] = lo.x;
    params.bmin[1] = 0.f;
    params.bmin[2] = lo.y;
    params.bmax[0] = lo.x + cs * float(std::max<long long>(1, std::llround((hi.x - lo.x) / cs)));
    params.bmax[1] = 1.f;
    params.bmax[2] = lo.y + cs * float(std::max<long long>(1, std::llround((hi.y - lo.y) / cs)));
    params.cs = cs;
    params.ch = ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) return fail("Detour could not make the mesh data");
    std::unique_ptr<NavMesh> mesh(new NavMesh());
    mesh->mesh_ = dtAllocNavMesh();
    if (!mesh->mesh_ || dtStatusFailed(mesh->mesh_->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        return fail("Detour could not load the mesh");
    }
    mesh->query_ = dtAllocNavMeshQuery();
    if (!mesh->query_ || dtStatusFailed(mesh->query_->init(mesh->mesh_, 4096))) return fail("Detour query failed");
    mesh->polygonCount_ = static_cast<int>(pieces.size());
    mesh->flat_ = mesh->AllAtHeightZero();
    mesh->MakeEdgeLines();
    return mesh;
}

// Each polygon's edges as lines, the unit normal pointing inwards: a point's
// distance inside an edge is one product and a sum.
void NavMesh::MakeEdgeLines() {
    const dtMeshTile* tile = static_cast<const dtNavMesh*>(mesh_)->getTile(0);
    edges_.clear();
    firstEdge_.assign(static_cast<std::size_t>(tile->header->polyCount) + 1, 0);
    for (int i = 0; i < tile->header->polyCount; ++i) {
        const dtPoly& poly = tile->polys[i];
        firstEdge_[static_cast<std::size_t>(i)] = static_cast<int>(edges_.size());
        double cx = 0, cz = 0;
        for (int k = 0; k < poly.vertCount; ++k) {
            cx += tile->verts[poly.verts[k] * 3];
            cz += tile->verts[poly.verts[k] * 3 + 2];
        }
        cx /= poly.vertCount;
        cz /= poly.vertCount;
        for (int k = 0, j = poly.vertCount - 1; k < poly.vertCount; j = k++) {
            const float* a = &tile->verts[poly.verts[j] * 3];
            const float* b = &tile->verts[poly.verts[k] * 3];
            double nx = -(double(b[2]) - a[2]), nz = double(b[0]) - a[0];
            const double length = std::sqrt(nx * nx + nz * nz);
            if (length == 0) continue;  // no edge to bound by
            nx /= length;
            nz /= length;
            double c = nx * a[0] + nz * a[2];
            if (nx * cx + nz * cz - c < 0) {  // point it inwards
                nx = -nx;
                nz = -nz;
                c = -c;
            }
            edges_.push_back({nx, nz, c});
        }
    }
    firstEdge_.back() = static_cast<int>(edges_.size());
}

// Every vertex, the detail ones too, at +0 exactly: Detour's height anywhere on the
// mesh is then +0 too (it blends vertex heights with weights of at least 0).
bool NavMesh::AllAtHeightZero() const {
    const dtNavMesh& m = *mesh_;
    for (int t = 0; t < m.getMaxTiles(); ++t) {
        const dtMeshTile* tile = m.getTile(t);
        if (!tile || !tile->header) continue;
        for (int i = 0; i < tile->header->vertCount; ++i)
            if (std::bit_cast<std::uint32_t>(tile->verts[i * 3 + 1]) != 0u) return false;
        for (int i = 0; i < tile->header->detailVertCount; ++i)
            if (std::bit_cast<std::uint32_t>(tile->detailVerts[i * 3 + 1]) != 0u) return false;
        if (tile->header->offMeshConCount != 0) return false;
    }
    return true;
}

// A polygon passes when its flag bit is in the mask: mask 5 lets through areas 0 and 2, mask 0
// nothing.
void NavMesh::SetFilter(dtQueryFilter& filter, std::uint32_t areaMask) {
    filter.setIncludeFlags(static_cast<unsigned short>(areaMask & kAllAreas));
    filter.setExcludeFlags(0);
}

unsigned int NavMesh::NearestPolygon(glm::vec2 p, const dtQueryFilter& filter, float maxDistance, glm::vec2* point,
                                     unsigned int near) const {
    // A hint that fails the test costs only that test; the normal search follows.
    if (near && WellInside(near, p, filter)) {
        if (point) *point = p;
        return near;
    }
    const float center[3] = {p.x, 0.f, p.y};
    dtPolyRef ref = 0;
    float nearest[3];
    // Most points lie on the mesh or by it: small boxes first, which visit a few
    // polygons instead of all. What one finds within its reach is the nearest of
    // all (anything outside the box is farther); else the next, then the whole search.
    for (const float reach : {1.f, 6.f}) {
        if (reach >= maxDistance) break;
        const float box[3] = {reach, 1.f, reach};
        // The box is square, so a hit in its corner may be 1.4 away while something just outside a
        // side is 1.1 away. Hits beyond the reach are therefore not accepted.
        if (dtStatusSucceed(query_->findNearestPoly(center, box, &filter, &ref, nearest)) && ref != 0 &&
            glm::distance(p, glm::vec2(nearest[0], nearest[2])) <= reach) {
            if (point) *point = {nearest[0], nearest[2]};
            return ref;
        }
        ref = 0;
    }
    // This box has corners too, so the result can lie farther than maxDistance; callers that need
    // a strict limit measure again. `point` is left untouched when 0 is returned.
    const float halfExtents[3] = {maxDistance, 1.f, maxDistance};
    if (dtStatusFailed(query_->findNearestPoly(center, halfExtents, &filter, &ref, nearest)) || ref == 0) return 0;
    if (point) *point = {nearest[0], nearest[2]};
    return ref;
}

// Inside the polygon (which the filter lets through) and clear of its edges: no
// other polygon touches the point, so Detour's nearest-polygon query would find
// this one and the point itself. Polygons are convex: inside by kClear from every
// edge's line is inside by kClear from its border.
bool NavMesh::WellInside(unsigned int polygon, glm::vec2 p, const dtQueryFilter& filter) const {
    constexpr double kClear = 1e-3;  // far above rounding, far below anything a walker sees
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    if (dtStatusFailed(mesh_->getTileAndPolyByRef(polygon, &tile, &poly))) return false;
    // The filter's own test (Detour does not export it).
    if ((poly->flags & filter.getIncludeFlags()) == 0 || (poly->flags & filter.getExcludeFlags()) != 0) return false;
    const auto i = static_cast<std::size_t>(poly - tile->polys);
    if (tile != static_cast<const dtNavMesh*>(mesh_)->getTile(0) || i + 1 >= firstEdge_.size()) return false;
    for (int e = firstEdge_[i]; e < firstEdge_[i + 1]; ++e) {
        const EdgeLine& l = edges_[static_cast<std::size_t>(e)];
        if (!(l.nx * p.x + l.nz * p.y - l.c > kClear)) return false;
    }
    return firstEdge_[i + 1] > firstEdge_[i];
}

std::optional<glm::vec2> NavMesh::NearestPoint(glm::vec2 p, std::uint32_t areaMask, float maxDistance) const {
    dtQueryFilter filter;
    SetFilter(filter, areaMask);
    glm::vec2 q;
    if (!NearestPolygon(p, filter, maxDistance, &q) || glm::distance(p, q) > maxDistance) return std::nullopt;
    return q;
}

// The default filter admits every area. The search reaches 0.05 but the answer must be within
// 0.001, so a point 0.01 outside the border gets no area.
std::optional<int> NavMesh::AreaAt(glm::vec2 p) const {
    dtQueryFilter filter;
    glm::vec2 q;
    dtPolyRef ref = NearestPolygon(p, filter, 0.05f, &q);
    if (!ref || glm::distance(p, q) > 1e-3f) return std::nullopt;
    unsigned char area = 0;
    if (dtStatusFailed(mesh_->getPolyArea(ref, &area))) return std::nullopt;
    return area;
}

}  // namespace engine
