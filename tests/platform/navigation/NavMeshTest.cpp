/*
 * Small meshes are built from hand-written convex polygons, then asked which area a point lies in,
 * which polygon or point is nearest, and whether one place can be reached from another.
 * Reachability goes through Detour's own path search, so it shows that the built polygons really
 * link. Each test builds its own mesh and shares nothing with the others. The last one gives Build
 * polygons it must refuse, and expects a null mesh with a reason.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "platform/navigation/NavMesh.hpp"

using namespace engine;

namespace {

using Points = std::vector<glm::vec2>;

Points Rect(float x0, float y0, float x1, float y1, bool clockwise = true) {
    Points p{{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};  // clockwise with y up
    if (!clockwise) std::reverse(p.begin(), p.end());
    return p;
}

// A complete path (not a partial one to the nearest reachable polygon) between two points.
bool Connected(const NavMesh& m, glm::vec2 from, glm::vec2 to) {
    dtQueryFilter filter;
    glm::vec2 a, b;
    dtPolyRef start = m.NearestPolygon(from, filter, 0.1f, &a), end = m.NearestPolygon(to, filter, 0.1f, &b);
    if (!start || !end) return false;
    // Detour's y axis points up, so the plane's y goes into its z and the height stays 0.
    const float pa[3] = {a.x, 0, a.y}, pb[3] = {b.x, 0, b.y};
    dtPolyRef path[64];
    int n = 0;
    dtStatus s = m.query().findPath(start, end, pa, pb, &filter, path, &n, 64);
    // findPath also succeeds when the path outgrows the 64 entries and is cut short; comparing the
    // last polygon with the end catches that.
    return dtStatusSucceed(s) && !(s & DT_PARTIAL_RESULT) && n > 0 && path[n - 1] == end;
}

TEST(NavMeshTest, EitherWindingMakesTheSameMesh) {
    for (bool clockwise : {true, false}) {
        SCOPED_TRACE(clockwise ? "clockwise" : "counter-clockwise");
        auto m = NavMesh::Build({{Rect(-9, -5, 9, 0, clockwise), 0}, {Rect(-9, 0, 9, 5, clockwise), 1}});
        ASSERT_TRUE(m);
        EXPECT_TRUE(m->flat()) << "every height +0: agents moved inside a polygon keep height 0";
        EXPECT_EQ(m->AreaAt({0, -2}), 0);
        EXPECT_EQ(m->AreaAt({0, 2}), 1);
        // Two units above the sea's top edge at y 5: AreaAt does not snap to the nearest polygon.
        EXPECT_EQ(m->AreaAt({0, 7}), std::nullopt);
        EXPECT_TRUE(Connected(*m, {-8, -4}, {8, 4}));
    }
}

// The beach's top edge is one edge; the sea above is two polygons meeting it
// halfway. Their corner splits the beach edge, so all three link.
TEST(NavMeshTest, PolygonsLinkWhereACornerMeetsAnotherEdge) {
    // The corner at (1.5, 0) lies inside the beach edge running from x -9 to 9. A Detour polygon
    // edge holds one neighbour within its tile, so unsplit it could not link to both sea pieces.
    auto m = NavMesh::Build({{Rect(-9, -5, 9, 0), 0}, {Rect(-9, 0, 1.5f, 5), 1}, {Rect(1.5f, 0, 9, 5), 1}});
    ASSERT_TRUE(m);
    EXPECT_TRUE(Connected(*m, {-8, -4}, {8, 4}));
    EXPECT_TRUE(Connected(*m, {8, -4}, {-8, 4}));
    EXPECT_TRUE(Connected(*m, {-8, 4}, {8, 4}));
}

TEST(NavMeshTest, LargePolygonsAreCutIntoPiecesDetourTakes) {
    Points octagon;
    for (int i = 0; i < 8; ++i) octagon.push_back({4 * std::cos(i * 0.785398f), 4 * std::sin(i * 0.785398f)});
    auto m = NavMesh::Build({{octagon, 3}});
    ASSERT_TRUE(m);
    // A Detour polygon has at most six vertices, so eight corners need at least two pieces.
    EXPECT_GE(m->polygonCount(), 2);
    for (glm::vec2 p : {glm::vec2(0, 0), glm::vec2(3, 1), glm::vec2(-3, -1), glm::vec2(0, 3.5f)}) EXPECT_EQ(m->AreaAt(p), 3);
    EXPECT_TRUE(Connected(*m, {3, 1}, {-3, -1}));
    // The nearest point is the octagon's first corner, exactly (4, 0). With no result, value_or
    // gives x 0 and the check fails.
    EXPECT_EQ(m->NearestPoint({10, 0}, 1u << 3).value_or(glm::vec2(0)).x, 4.f);
    EXPECT_EQ(m->NearestPoint({10, 0}, 1u << 2), std::nullopt) << "no polygon of that area";
}

// The polygon a point is likely in only speeds the search up: with any polygon as
// the hint, or none, the answer is the same to the bit, on edges and corners too.
TEST(NavMeshTest, ALikelyPolygonNeverChangesTheNearestPolygon) {
    std::vector<glm::vec2> octagon;
    // Centre 12 and radius 3 put the leftmost corner at about (9, 0), where beach and sea also
    // meet, so nearest polygons can tie there.
    for (int i = 0; i < 8; ++i) octagon.push_back({12 + 3 * std::cos(i * 0.785398f), 3 * std::sin(i * 0.785398f)});
    auto m = NavMesh::Build({{Rect(-9, -5, 9, 0), 0}, {Rect(-9, 0, 9, 5), 1}, {octagon, 2}});
    ASSERT_TRUE(m);
    const dtNavMesh& nav = m->mesh();
    const dtMeshTile* tile = nav.getTile(0);
    std::vector<dtPolyRef> polygons;
    // A polygon's reference is its tile's base reference with its index in the low bits.
    for (int i = 0; i < tile->header->polyCount; ++i) polygons.push_back(nav.getPolyRefBase(tile) | static_cast<dtPolyRef>(i));
    std::vector<glm::vec2> points;
    // The grid runs past the mesh on every side, so points off it are tried too.
    for (float x = -10.f; x <= 16.f; x += 0.37f)
        for (float y = -6.f; y <= 6.f; y += 0.41f) points.push_back({x, y});
    for (float d : {0.f, 1e-4f, 9e-4f, 1.1e-3f, -1e-4f})  // by the shore, the beach's corner, the octagon's side
        for (glm::vec2 p : {glm::vec2(1.3f, d), glm::vec2(-9.f + d, -5.f + d), glm::vec2(15.f - d, 0.3f), glm::vec2(9.f + d, 2.f)})
            points.push_back(p);
    dtQueryFilter filter;
    for (glm::vec2 p : points) {
        glm::vec2 plain{0.f};
        const dtPolyRef expected = m->NearestPolygon(p, filter, 100.f, &plain);
        for (dtPolyRef hint : polygons) {
            glm::vec2 hinted{0.f};
            ASSERT_EQ(m->NearestPolygon(p, filter, 100.f, &hinted, hint), expected) << p.x << ", " << p.y;
            // Comparing bytes also tells +0 from -0, which == would not.
            ASSERT_EQ(std::memcmp(&hinted, &plain, sizeof plain), 0) << p.x << ", " << p.y;
        }
    }
}

TEST(NavMeshTest, BadPolygonsAreRefusedWithAReason) {
    struct Case {
        const char* name;
        std::vector<WalkablePolygon> polygons;
        const char* reason;
    };
    // In the concave case (1, 1) lies inside the triangle of the other three corners.
    const Case cases[] = {
        {"nothing", {}, "no walkable polygons"},
        {"two points", {{{{0, 0}, {1, 1}}, 0}}, "fewer than 3"},
        {"concave", {{{{0, 0}, {0, 4}, {1, 1}, {4, 0}}, 0}}, "not convex"},
        {"area out of range", {{Rect(0, 0, 1, 1), 16}}, "area 16"},
        {"collinear", {{{{0, 0}, {1, 1}, {2, 2}}, 0}}, "no area"},
        {"not finite", {{{{0, 0}, {0, NAN}, {1, 0}}, 0}}, "not finite"},
    };
    for (const Case& c : cases) {
        // A fresh string for each case, so an earlier reason cannot satisfy a later check.
        std::string error;
        EXPECT_EQ(NavMesh::Build(c.polygons, &error), nullptr) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    }
}

}  // namespace
