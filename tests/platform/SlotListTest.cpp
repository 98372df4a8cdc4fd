#include <gtest/gtest.h>

#include <vector>

#include "platform/SlotList.hpp"

using engine::SlotList;

namespace {

struct Item {
    int value;
    int slot = -1;
};

std::vector<int> Walk(const SlotList<Item*>& list) {
    std::vector<int> out;
    list.ForEach([&](Item& i) { out.push_back(i.value); });
    return out;
}

// Removals leave holes that walks skip, even during a walk; compaction closes them,
// keeps the order and renumbers the slots, so later removals still hit the right item.
TEST(SlotListTest, RemovalsKeepTheOrderAndTheSlotsStayTrue) {
    std::vector<Item> items(6);
    SlotList<Item*> list;
    for (int i = 0; i < 6; ++i) {
        items[i].value = i;
        list.Add(&items[i], items[i].slot);
    }
    EXPECT_EQ(list.Take(items[1].slot), &items[1]);
    EXPECT_EQ(items[1].slot, -1);
    EXPECT_EQ(list.Take(items[1].slot), nullptr);  // already out
    std::vector<int> seen;
    list.ForEach([&](Item& i) {
        seen.push_back(i.value);
        if (i.value == 2) list.Take(items[4].slot);  // removed ahead of the walk
        if (i.value == 3) list.Add(&items[1], items[1].slot);  // added during it: walked too
    });
    EXPECT_EQ(seen, (std::vector<int>{0, 2, 3, 5, 1}));
    EXPECT_EQ(list.size(), 5u);
    list.Compact([](Item& i) -> int& { return i.slot; });
    EXPECT_EQ(Walk(list), (std::vector<int>{0, 2, 3, 5, 1}));
    for (int v : {0, 2, 3, 5, 1}) EXPECT_NE(items[v].slot, -1);
    EXPECT_EQ(list.Take(items[5].slot), &items[5]);
    EXPECT_EQ(list.Take(items[0].slot), &items[0]);
    EXPECT_EQ(Walk(list), (std::vector<int>{2, 3, 1}));
}

}  // namespace
