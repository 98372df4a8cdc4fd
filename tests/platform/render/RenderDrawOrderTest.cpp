/*
 * Checks what ends up on top when drawn things overlap, and what is left out of the picture. A
 * scene is built in the fixture's headless engine and drawn, and only then are pixels of the
 * surface, or the renderer's own sorted list, compared with what is expected. The rules pinned
 * down are that a higher order is in front, a tie goes to the object created later, and a sorting
 * group takes part in its parent's order as one item. The last tests add the user interface and
 * particles to the same picture.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "platform/render/VisualEffect.hpp"
#include "platform/ui/UI.hpp"
#include "platform/render/DrawFixture.hpp"

using namespace draw_test;
using engine::Color32;
using engine::SortingGroup;

namespace {

using RenderDrawOrder = DrawFixture;

// Who is on top where the sprites overlap, for the orders and groups of each case.
struct OrderCase {
    // Must stay distinct once its punctuation and spaces become underscores, since the test's name
    // is made from it.
    const char* name;
    int firstOrder, secondOrder;      // the red sprite is created first, the green one second
    int groupOrder;                   // the red sprite sits in a sorting group of this order...
    bool redInGroup;                  // ...when this is set
    // Colour where the two sprites overlap.
    Color32 expected;
};
// gtest prints the case by its name, not as a dump of its bytes.
void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

class RenderDrawOrderCases : public DrawFixture, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(RenderDrawOrderCases, OverlapShowsTheSpriteDrawnLast) {
    const OrderCase& c = GetParam();
    engine::Transform* parent = nullptr;
    // Without a group the parent stays null and the red sprite is a top-level object; groupOrder
    // is then not read.
    if (c.redInGroup) {
        auto& group = engine->CreateObject("group");
        group.AddComponent<SortingGroup>().sortingOrder = c.groupOrder;
        parent = &group.transform();
    }
    AddSprite("red", Solid(kRed), {0, 0}, c.firstOrder, parent);
    AddSprite("green", Solid(kGreen), {0.5f, 0}, c.secondOrder);
    Draw();
    // Red covers x from -0.5 to 0.5 and green from 0 to 1, so 0.25 lies in the shared half.
    EXPECT_EQ(At({0.25f, 0}), c.expected);
    EXPECT_EQ(At({-0.4f, 0}), kRed);    // each still shows where the other is not
    EXPECT_EQ(At({0.9f, 0}), kGreen);
}

// In the group cases the red sprite's own order points away from the result, so a group that was
// ignored would fail them. In the tie, 99 alone would beat green's 0, but the group's 0 only
// equals it and green, created later, wins.
INSTANTIATE_TEST_SUITE_P(Render, RenderDrawOrderCases,
                         ::testing::Values(OrderCase{"same order: created later in front", 0, 0, 0, false, kGreen},
                                           OrderCase{"higher order in front", 5, 0, 0, false, kRed},
                                           OrderCase{"negative order behind", 0, -1, 0, false, kRed},
                                           OrderCase{"group order counts, not the member's", -50, 0, 1, true, kRed},
                                           OrderCase{"group behind", 50, 0, -1, true, kGreen},
                                           OrderCase{"group tie: created first", 99, 0, 0, true, kGreen}),
                         [](const auto& info) {
                             // gtest accepts only letters, digits and underscores in a test name,
                             // so "group behind" becomes "group_behind".
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

TEST_F(RenderDrawOrder, GroupsOrderTheirMembersInsideAndNest) {
    // outer(order 1) { a(0), inner(order -1) { b(5) }, c(-3) },  top-level d(0), e(2)
    auto& outer = engine->CreateObject("outer");
    outer.AddComponent<SortingGroup>().sortingOrder = 1;
    auto& a = AddSprite("a", Solid(kRed), {0, 0}, 0, &outer.transform());
    auto& inner = engine->CreateObject("inner", &outer.transform());
    inner.AddComponent<SortingGroup>().sortingOrder = -1;
    auto& b = AddSprite("b", Solid(kRed), {0, 0}, 5, &inner.transform());
    auto& c = AddSprite("c", Solid(kRed), {0, 0}, -3, &outer.transform());
    auto& d = AddSprite("d", Solid(kRed), {0, 0}, 0);
    auto& e = AddSprite("e", Solid(kRed), {0, 0}, 2);
    Draw();
    // Back to front. All five sprites are the same red square on one spot, so pixels could not
    // tell them apart and the sorted list is compared instead.
    std::vector<engine::Component*> expected{&d, &c, &b, &a, &e};
    EXPECT_EQ(renderer->lastWorld().items(), expected);

    // A disabled group no longer gathers: its members sort on their own.
    outer.GetComponent<SortingGroup>()->SetEnabled(false);
    Draw();
    // The inner group still works: b stays at its -1, between c at -3 and a at 0, where its own 5
    // would have put it after e. Now a and d tie at 0, and a, created first, goes behind.
    expected = {&c, &b, &a, &d, &e};
    EXPECT_EQ(renderer->lastWorld().items(), expected);
}

TEST_F(RenderDrawOrder, SwitchedOffThingsAreNotDrawn) {
    auto& disabled = AddSprite("disabled", Solid(kRed), {-3, 0});
    disabled.SetEnabled(false);
    auto& off = AddSprite("off", Solid(kRed), {0, 0});
    off.gameObject().SetActive(false);
    auto& parent = engine->CreateObject("parent");
    AddSprite("child", Solid(kRed), {3, 0}, 0, &parent.transform());
    // The child is itself still active; it must vanish because its parent is off.
    parent.SetActive(false);
    AddSprite("empty", nullptr, {0, 2});
    Draw();
    EXPECT_EQ(At({-3, 0}), kBlack);
    EXPECT_EQ(At({0, 0}), kBlack);
    EXPECT_EQ(At({3, 0}), kBlack);
    // Black pixels alone would not show that the sprite without a picture was left out, so the
    // list must be empty too.
    EXPECT_TRUE(renderer->lastWorld().items().empty());
}

TEST_F(RenderDrawOrder, WithoutACameraOnlyTheUserInterfaceIsDrawn) {
    AddSprite("red", Solid(kRed), {0, 0});
    camera->gameObject().SetActive(false);
    auto& canvas = engine->CreateObject("Canvas");
    auto& panel = engine->CreateObject("panel", &canvas.transform());
    panel.AddComponent<engine::RectTransform>().sizeDelta = {100, 100};
    panel.AddComponent<engine::Image>().color = engine::Color(kBlue);
    Draw();
    // Read by screen pixel, with no camera needed to convert a world point. The panel is 100 wide
    // around the centre and reaches from 590 to 690, so 700 is just outside.
    EXPECT_EQ(Pixel(640, 360), kBlue);
    EXPECT_EQ(Pixel(700, 360), kBlack);
}

TEST_F(RenderDrawOrder, UserInterfaceCoversTheWorldAndParticlesSortWithSprites) {
    AddSprite("back", Solid(kRed, 40, 10), {0, 0}, 0);
    auto& fxObject = engine->CreateObject("burst");
    auto& fx = fxObject.AddComponent<engine::VisualEffect>();
    fx.colors = {kGreen};
    fx.count = 200;
    fx.speedMin = fx.speedMax = 0.f;       // all stay at the origin
    fx.sizeMin = fx.sizeMax = 0.4f;
    fx.sortingOrder = 1;
    fx.Play();
    auto& canvas = engine->CreateObject("Canvas");
    auto& panel = engine->CreateObject("panel", &canvas.transform());
    auto& rect = panel.AddComponent<engine::RectTransform>();
    rect.anchoredPosition = {100, 0};       // world x = 2 is 100 pixels right of the centre
    rect.sizeDelta = {20, 20};
    panel.AddComponent<engine::Image>().color = engine::Color(kBlue);
    Draw();
    EXPECT_EQ(At({0, 0}), kGreen);
    EXPECT_EQ(At({2, 0}), kBlue);
    // The back sprite is 4 units wide, from -2 to 2, so this point is red, clear of both the burst
    // and the panel.
    EXPECT_EQ(At({-1.5f, 0}), kRed);
}

}  // namespace
