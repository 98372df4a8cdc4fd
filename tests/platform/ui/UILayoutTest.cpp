#include <gtest/gtest.h>

#include <ostream>

#include "platform/GameObject.hpp"
#include "platform/ui/UI.hpp"
#include "platform/ui/UILayout.hpp"
#include "support/TestEngine.hpp"

namespace {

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
    ASSERT_EQ(layout.elements().size(), 3u);
    ASSERT_EQ(layout.elements()[2].object, &child);
    engine::Rect r = engine::UILayout::ScreenRect(layout.elements()[2]);
    EXPECT_NEAR(r.min.x, c.screenMin.x, 1e-3f);
    EXPECT_NEAR(r.min.y, c.screenMin.y, 1e-3f);
    EXPECT_NEAR(r.max.x, c.screenMax.x, 1e-3f);
    EXPECT_NEAR(r.max.y, c.screenMax.y, 1e-3f);
}

const Placement kFull{{0.5f, 0.5f}, {0, 0}, {1280, 720}, {0.5f, 0.5f}};
const Placement kCentred100{{0.5f, 0.5f}, {0, 0}, {100, 50}, {0.5f, 0.5f}};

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
    std::vector<engine::GameObject*> expected{&canvas, &b, &c, &a, &a1, &other, &d, &notRoot};
    EXPECT_EQ(order, expected);
}

TEST(UILayout, ScaleAndRotationTurnAboutThePivot) {
    auto e = testing_support::MakeEngine();
    auto& canvas = e->CreateObject("Canvas");
    auto& o = Place(*e, "o", canvas, {{0.5f, 0.5f}, {0, 0}, {100, 50}, {0, 0}});
    o.transform().SetLocalScale({2, 2, 1});
    engine::UILayout layout;
    layout.Build(e->scene());
    engine::Rect r = engine::UILayout::ScreenRect(layout.elements()[1]);
    EXPECT_NEAR(r.min.x, 640, 1e-3f);
    EXPECT_NEAR(r.max.x, 840, 1e-3f);
    EXPECT_NEAR(r.min.y, 260, 1e-3f);
    EXPECT_NEAR(r.max.y, 360, 1e-3f);

    o.transform().SetLocalScale({1, 1, 1});
    o.transform().SetLocalEulerAngles({0, 0, 90});   // counter-clockwise on the screen
    layout.Build(e->scene());
    r = engine::UILayout::ScreenRect(layout.elements()[1]);
    EXPECT_NEAR(r.min.x, 590, 1e-3f);
    EXPECT_NEAR(r.max.x, 640, 1e-3f);
    EXPECT_NEAR(r.min.y, 260, 1e-3f);
    EXPECT_NEAR(r.max.y, 360, 1e-3f);
}

}  // namespace
