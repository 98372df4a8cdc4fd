#include <gtest/gtest.h>

#include <algorithm>
#include <string>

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
    const float pa[3] = {a.x, 0, a.y}, pb[3] = {b.x, 0, b.y};
    dtPolyRef path[64];
    int n = 0;
    dtStatus s = m.query().findPath(start, end, pa, pb, &filter, path, &n, 64);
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
        EXPECT_EQ(m->AreaAt({0, 7}), std::nullopt);
        EXPECT_TRUE(Connected(*m, {-8, -4}, {8, 4}));
    }
}

// The beach's top edge is one edge; the sea above is two polygons meeting it
// halfway. Their corner splits the beach edge, so all three link.
TEST(NavMeshTest, PolygonsLinkWhereACornerMeetsAnotherEdge) {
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
    EXPECT_GE(m->polygonCount(), 2);
    for (glm::vec2 p : {glm::vec2(0, 0), glm::vec2(3, 1), glm::vec2(-3, -1), glm::vec2(0, 3.5f)}) EXPECT_EQ(m->AreaAt(p), 3);
    EXPECT_TRUE(Connected(*m, {3, 1}, {-3, -1}));
    EXPECT_EQ(m->NearestPoint({10, 0}, 1u << 3).value_or(glm::vec2(0)).x, 4.f);
    EXPECT_EQ(m->NearestPoint({10, 0}, 1u << 2), std::nullopt) << "no polygon of that area";
}

TEST(NavMeshTest, BadPolygonsAreRefusedWithAReason) {
    struct Case {
        const char* name;
        std::vector<WalkablePolygon> polygons;
        const char* reason;
    };
    const Case cases[] = {
        {"nothing", {}, "no walkable polygons"},
        {"two points", {{{{0, 0}, {1, 1}}, 0}}, "fewer than 3"},
        {"concave", {{{{0, 0}, {0, 4}, {1, 1}, {4, 0}}, 0}}, "not convex"},
        {"area out of range", {{Rect(0, 0, 1, 1), 16}}, "area 16"},
        {"collinear", {{{{0, 0}, {1, 1}, {2, 2}}, 0}}, "no area"},
        {"not finite", {{{{0, 0}, {0, NAN}, {1, 0}}, 0}}, "not finite"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(NavMesh::Build(c.polygons, &error), nullptr) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    }
}

}  // namespace
