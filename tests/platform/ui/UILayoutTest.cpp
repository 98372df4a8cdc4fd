#include <gtest/gtest.h>

#include <ostream>

#include "platform/GameObject.hpp"
#include "platform/ui/UI.hpp"
#include "platform/ui/UILayout.hpp"
#include "support/TestEngine.hpp"

namespace {

// The anchor is a fraction of the parent's rectangle and the pivot a fraction of the element's
// own, both from the bottom left. The position runs from the anchor point to the pivot.
struct Placement {
    glm::vec2 anchor, position, size, pivot;
};

struct LayoutCase {
    const char* name;
    Placement parent, child;
    glm::vec2 screenMin, screenMax;   // the child's rectangle on the screen (y down)
};
// gtest prints the case by its name, not as a dump of its bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class UILayoutCases : public ::testing::TestWithParam<LayoutCase> {};

// Siblings with equal sortingOrder are listed in creation order, so the sequence of calls to this
// helper matters to the order test.
engine::GameObject& Place(engine::Engine& e, std::string name, engine::GameObject& parent, const Placement& p) {
    auto& o = e.CreateObject(std::move(name), &parent.transform());
    auto& r = o.AddComponent<engine::RectTransform>();
    r.anchor = p.anchor;
    r.anchoredPosition = p.position;
    r.sizeDelta = p.size;
    r.pivot = p.pivot;
    return o;
}

TEST_P(UILayoutCases, ChildSitsInItsParent) {
    const LayoutCase& c = GetParam();
    auto e = testing_support::MakeEngine();
    auto& canvas = e->CreateObject("Canvas");
    canvas.AddComponent<engine::RectTransform>().sizeDelta = {10, 10};   // ignored: a canvas is the screen
    auto& parent = Place(*e, "parent", canvas, c.parent);
    auto& child = Place(*e, "child", parent, c.child);
    engine::UILayout layout;
    layout.Build(e->scene());
    // The canvas is an element too: canvas, parent, child. These are assertions that stop the
    // test, because index 2 is read next.
    ASSERT_EQ(layout.elements().size(), 3u);
    ASSERT_EQ(layout.elements()[2].object, &child);
    engine::Rect r = engine::UILayout::ScreenRect(layout.elements()[2]);
    EXPECT_NEAR(r.min.x, c.screenMin.x, 1e-3f);
    EXPECT_NEAR(r.min.y, c.screenMin.y, 1e-3f);
    EXPECT_NEAR(r.max.x, c.screenMax.x, 1e-3f);
    EXPECT_NEAR(r.max.y, c.screenMax.y, 1e-3f);
}

// Covers the whole screen, so a child of it lands as if placed straight on the canvas.
const Placement kFull{{0.5f, 0.5f}, {0, 0}, {1280, 720}, {0.5f, 0.5f}};
const Placement kCentred100{{0.5f, 0.5f}, {0, 0}, {100, 50}, {0.5f, 0.5f}};

// Second row traced: anchor (0, 0) plus (20, 30) is the centre, so x runs 20 - 50 = -30 to 70 and
// y runs 5 to 55 upwards. Flipped, that is 720 - 55 = 665 to 720 - 5 = 715. Nothing is clipped to
// the screen, hence the negative x.
INSTANTIATE_TEST_SUITE_P(
    UI, UILayoutCases,
    ::testing::Values(
        LayoutCase{"centred", kFull, kCentred100, {590, 335}, {690, 385}},
        LayoutCase{"bottom left anchor, offset up right", kFull,
                   {{0, 0}, {20, 30}, {100, 50}, {0.5f, 0.5f}}, {-30, 665}, {70, 715}},
        LayoutCase{"top right anchor, pivot in the corner", kFull,
                   {{1, 1}, {-10, -10}, {100, 50}, {1, 1}}, {1170, 10}, {1270, 60}},
        LayoutCase{"parent at the top left, child anchored to its right", {{0, 1}, {0, 0}, {400, 200}, {0, 1}},
                   {{1, 0.5f}, {0, 0}, {100, 50}, {0, 0.5f}}, {400, 75}, {500, 125}},
        LayoutCase{"nested offsets add", {{0.5f, 0.5f}, {100, -100}, {200, 200}, {0.5f, 0.5f}},
                   {{0.5f, 0.5f}, {10, 20}, {40, 40}, {0.5f, 0.5f}}, {730, 420}, {770, 460}}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(UILayout, OrderIsHierarchyThenSortingOrderAndSkipsSwitchedOff) {
    auto e = testing_support::MakeEngine();
    auto& canvas = e->CreateObject("Canvas");
    auto& a = Place(*e, "a", canvas, kCentred100);
    auto& a1 = Place(*e, "a1", a, kCentred100);
    auto& b = Place(*e, "b", canvas, kCentred100);
    auto& c = Place(*e, "c", canvas, kCentred100);
    auto& hidden = Place(*e, "hidden", canvas, kCentred100);
    Place(*e, "under hidden", hidden, kCentred100);
    // Takes the child created under it out of the list as well, though that child was not switched
    // off itself.
    hidden.SetActive(false);
    a.GetComponent<engine::RectTransform>()->sortingOrder = 2;   // a and its child go last
    auto& other = e->CreateObject("Canvas");                      // a second canvas draws after the first
    auto& d = Place(*e, "d", other, kCentred100);
    auto& notRoot = e->CreateObject("Canvas", &d.transform());    // only root objects are canvases
    e->CreateObject("Loose");                                     // outside any canvas: not UI

    engine::UILayout layout;
    layout.Build(e->scene());
    std::vector<engine::GameObject*> order;
    for (auto& el : layout.elements()) order.push_back(el.object);
    // Sorting moves a whole subtree among its siblings: a1 has no raised order of its own, yet
    // follows a past b and c. It does not reach across canvases, or a would come after d.
    std::vector<engine::GameObject*> expected{&canvas, &b, &c, &a, &a1, &other, &d, &notRoot};
    EXPECT_EQ(order, expected);
}

TEST(UILayout, ScaleAndRotationTurnAboutThePivot) {
    auto e = testing_support::MakeEngine();
    auto& canvas = e->CreateObject("Canvas");
    // Pivot (0, 0) puts the bottom left corner at the screen centre, (640, 360). Doubled, the box
    // grows right and up only: 200 wide to x 840, 100 high to y 260.
    auto& o = Place(*e, "o", canvas, {{0.5f, 0.5f}, {0, 0}, {100, 50}, {0, 0}});
    o.transform().SetLocalScale({2, 2, 1});
    engine::UILayout layout;
    layout.Build(e->scene());
    engine::Rect r = engine::UILayout::ScreenRect(layout.elements()[1]);
    EXPECT_NEAR(r.min.x, 640, 1e-3f);
    EXPECT_NEAR(r.max.x, 840, 1e-3f);
    EXPECT_NEAR(r.min.y, 260, 1e-3f);
    EXPECT_NEAR(r.max.y, 360, 1e-3f);

    // Scale goes back to one so that the turn is measured alone. The 100-pixel width then points
    // up (y 260 to 360) and the 50-pixel height points left (x 590 to 640).
    o.transform().SetLocalScale({1, 1, 1});
    o.transform().SetLocalEulerAngles({0, 0, 90});   // counter-clockwise on the screen
    // Building again replaces the earlier elements, so index 1 is still o.
    layout.Build(e->scene());
    r = engine::UILayout::ScreenRect(layout.elements()[1]);
    EXPECT_NEAR(r.min.x, 590, 1e-3f);
    EXPECT_NEAR(r.max.x, 640, 1e-3f);
    EXPECT_NEAR(r.min.y, 260, 1e-3f);
    EXPECT_NEAR(r.max.y, 360, 1e-3f);
}

}  // namespace

// A canvas drawn bigger: what is anchored to a corner stays in it, only bigger,
// and a panel kept on the screen shrinks to fit it, never below the design's size.
struct ScaledCase {
    const char* name;
    float factor;
    Placement panel;
    bool keepOnScreen;
    glm::vec2 screenMin, screenMax;   // the panel on the screen (y down)
};
void PrintTo(const ScaledCase& c, std::ostream* os) { *os << c.name; }

class UIScaledCanvas : public ::testing::TestWithParam<ScaledCase> {};

TEST_P(UIScaledCanvas, PanelsLandWhereTheSizeSays) {
    const ScaledCase& c = GetParam();
    auto e = testing_support::MakeEngine();
    auto& canvas = e->CreateObject("Canvas");
    canvas.AddComponent<engine::CanvasScaler>().scaleFactor = c.factor;
    auto& panel = Place(*e, "panel", canvas, c.panel);
    panel.GetComponent<engine::RectTransform>()->keepOnScreen = c.keepOnScreen;
    // A child sticking out below counts for the fit too.
    Place(*e, "under", panel, {{0.5f, 0.f}, {0, -30}, {40, 20}, {0.5f, 0.5f}});
    engine::UILayout layout;
    layout.Build(e->scene());
    ASSERT_EQ(layout.elements().size(), 3u);
    const engine::Rect r = engine::UILayout::ScreenRect(layout.elements()[1]);
    EXPECT_NEAR(r.min.x, c.screenMin.x, 1e-2f);
    EXPECT_NEAR(r.min.y, c.screenMin.y, 1e-2f);
    EXPECT_NEAR(r.max.x, c.screenMax.x, 1e-2f);
    EXPECT_NEAR(r.max.y, c.screenMax.y, 1e-2f);
    // Texts are rasterised at the scale they are drawn at.
    const float drawn = (r.max.x - r.min.x) / c.panel.size.x;
    EXPECT_NEAR(layout.elements()[1].scale, drawn, 1e-4f);
    EXPECT_NEAR(layout.elements()[2].scale, drawn, 1e-4f);
    EXPECT_FLOAT_EQ(engine::UILayout::CanvasScale(panel), c.factor);
}

const Placement kTopLeft{{0, 1}, {10, -10}, {100, 50}, {0, 1}};
const Placement kBig{{0.5f, 0.5f}, {0, 0}, {1000, 600}, {0.5f, 0.5f}};   // with its child: 1000 x 640
const Placement kTooBig{{0.5f, 0.5f}, {0, 0}, {1200, 700}, {0.5f, 0.5f}};

INSTANTIATE_TEST_SUITE_P(
    UI, UIScaledCanvas,
    ::testing::Values(
        ScaledCase{"design size", 1.f, kTopLeft, false, {10, 10}, {110, 60}},
        ScaledCase{"corner at 150", 1.5f, kTopLeft, false, {15, 15}, {165, 90}},
        ScaledCase{"centred at 125", 1.25f, kCentred100, false, {577.5f, 328.75f}, {702.5f, 391.25f}},
        ScaledCase{"big panel that fits is left alone", 1.f, kBig, true, {140, 60}, {1140, 660}},
        // 1000 x 640 at 1.25 is 1250 x 800: shrunk to the 704 lines the margins leave, and moved up with its child.
        ScaledCase{"big panel at 125 shrinks to the screen", 1.25f, kBig, true, {640 - 550, 8}, {640 + 550, 668}},
        ScaledCase{"big panel at 150 shrinks to the screen", 1.5f, kBig, true, {90, 8}, {1190, 668}},
        // 1200 x 740 with its child does not fit at any size: it stays at the design's size, centred.
        ScaledCase{"too big at the design's size: centred", 1.f, kTooBig, true, {40, -10}, {1240, 690}},
        ScaledCase{"never under the design's size", 1.5f, kTooBig, true, {40, -10}, {1240, 690}},
        ScaledCase{"a small panel off the edge is moved in", 1.5f, {{1, 0.5f}, {0, 0}, {100, 50}, {0.5f, 0.5f}},
                   true, {1280 - 8 - 150, 360 - 37.5f}, {1272, 360 + 37.5f}}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(UILayout, CanvasesGoBySortingOrderThenCreation) {
    auto e = testing_support::MakeEngine();
    auto& first = e->CreateObject("Canvas");
    auto& backdrop = e->CreateObject("Canvas");
    backdrop.AddComponent<engine::RectTransform>().sortingOrder = -1;
    engine::UILayout layout;
    layout.Build(e->scene());
    ASSERT_EQ(layout.elements().size(), 2u);
    EXPECT_EQ(layout.elements()[0].object, &backdrop);
    EXPECT_EQ(layout.elements()[1].object, &first);
}

// A thumb's control keeps the design's size at any UI size: its anchor follows
// the canvas, its offset and size (and what is under it) stay in screen pixels.
TEST(UILayout, AnElementKeptAtTheDesignsSizeIgnoresTheCanvasFactor) {
    auto e = testing_support::MakeEngine();
    auto& canvas = e->CreateObject("Canvas");
    canvas.AddComponent<engine::CanvasScaler>().scaleFactor = 1.5f;
    auto& corner = Place(*e, "corner", canvas, {{1, 0}, {-50, 50}, {100, 100}, {0.5f, 0.5f}});
    corner.GetComponent<engine::RectTransform>()->keepDesignSize = true;
    auto& inside = Place(*e, "inside", corner, {{0, 0}, {10, 10}, {20, 20}, {0.5f, 0.5f}});
    auto& grown = Place(*e, "grown", canvas, {{1, 0}, {-50, 50}, {100, 100}, {0.5f, 0.5f}});
    engine::UILayout layout;
    layout.Build(e->scene());
    ASSERT_EQ(layout.elements().size(), 4u);
    auto rect = [&](std::size_t i) { return engine::UILayout::ScreenRect(layout.elements()[i]); };
    EXPECT_NEAR(rect(1).min.x, 1180, 1e-3f);
    EXPECT_NEAR(rect(1).max.y, 720, 1e-3f);
    EXPECT_NEAR(rect(1).size().x, 100, 1e-3f);
    EXPECT_NEAR(rect(2).min.x, 1180, 1e-3f);   // (10, 10) from the corner's bottom left, 20 wide
    EXPECT_NEAR(rect(2).max.y, 720, 1e-3f);
    EXPECT_NEAR(rect(2).size().x, 20, 1e-3f);
    EXPECT_NEAR(rect(3).size().x, 150, 1e-3f);  // the same place without the flag grows
    EXPECT_EQ(layout.elements()[2].scale, 1.f);
    EXPECT_EQ(engine::UILayout::CanvasScale(inside), 1.f);
    EXPECT_EQ(engine::UILayout::CanvasScale(grown), 1.5f);
}
