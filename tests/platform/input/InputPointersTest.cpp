/*
 * Feeds pointer events to Input frame by frame and checks both views of them: the full list, in
 * the order the pointers went down, and the single-pointer queries, which answer for the first in
 * that list. Pointers and FirstPointer turn the views into short strings, with d, h and u for
 * down, held and up, so that a whole frame is compared at once.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>
#include <vector>

#include "platform/input/Input.hpp"

using engine::InputEvent;

namespace {

InputEvent Pointer(InputEvent::Kind kind, engine::PointerId id, glm::vec2 at) {
    return {.kind = kind, .position = at, .pointer = id};
}

// Every pointer Input holds, earliest first: "id:flags@x,y".
std::string Pointers(const engine::Input& input) {
    std::string out;
    for (const engine::Pointer& p : input.pointers()) {
        if (!out.empty()) out += ' ';
        out += fmt::format("{}:{}{}{}@{},{}", unsigned{p.id}, p.down ? "d" : "", p.held ? "h" : "", p.up ? "u" : "",
                           p.position.x, p.position.y);
    }
    return out;
}

// What a caller that follows one pointer sees.
std::string FirstPointer(const engine::Input& input) {
    return fmt::format("{}{}{}@{},{}", input.pointerDown() ? "d" : "", input.pointerHeld() ? "h" : "",
                       input.pointerUp() ? "u" : "", input.pointerPosition().x, input.pointerPosition().y);
}

// The rows are one running session on the same Input, so each starts from what the row before
// left. Moving or removing a row changes the text expected from later ones.
TEST(InputPointersTest, EveryPointerDownIsKeptAndTheFirstAnswersTheOnePointerQueries) {
    using K = InputEvent;
    struct Frame {
        const char* what;
        std::vector<InputEvent> events;
        std::string pointers;
        std::string first;
    };
    // Down lasts one frame: finger 1 reads dh in the first row and h in the second. A tap inside
    // one frame reads du, without h. A lifted pointer is still listed in the frame of its lift and
    // dropped in the next, which is why one that lifts and presses again in the same frame keeps
    // its place and reads dhu.
    const Frame frames[] = {
        {"a finger goes down", {Pointer(K::PointerDown, 1, {10, 20})}, "1:dh@10,20", "dh@10,20"},
        {"a second one joins while the first moves",
         {Pointer(K::PointerDown, 2, {500, 30}), Pointer(K::PointerMove, 1, {15, 25})},
         "1:h@15,25 2:dh@500,30", "h@15,25"},
        {"the mouse too", {Pointer(K::PointerDown, 0, {7, 7})}, "1:h@15,25 2:h@500,30 0:dh@7,7", "h@15,25"},
        {"the first lifts", {Pointer(K::PointerUp, 1, {16, 26})}, "1:u@16,26 2:h@500,30 0:h@7,7", "u@16,26"},
        {"the next earliest is first now", {}, "2:h@500,30 0:h@7,7", "h@500,30"},
        {"a tap within one frame", {Pointer(K::PointerDown, 3, {1, 2}), Pointer(K::PointerUp, 3, {1, 2})},
         "2:h@500,30 0:h@7,7 3:du@1,2", "h@500,30"},
        {"moves and lifts of pointers that are not down, and ids past the last, change nothing",
         {Pointer(K::PointerMove, 4, {9, 9}), Pointer(K::PointerUp, 5, {9, 9}),
          Pointer(K::PointerDown, engine::kMaxPointers, {9, 9}), Pointer(K::PointerDown, 255, {9, 9})},
         "2:h@500,30 0:h@7,7", "h@500,30"},
        {"lifted and pressed again in one frame, a pointer keeps its place",
         {Pointer(K::PointerUp, 2, {500, 30}), Pointer(K::PointerDown, 2, {600, 40})}, "2:dhu@600,40 0:h@7,7",
         "dhu@600,40"},
        {"both lift", {Pointer(K::PointerUp, 0, {8, 8}), Pointer(K::PointerUp, 2, {601, 41})},
         "2:u@601,41 0:u@8,8", "u@601,41"},
        {"none down: the first's last place stays", {}, "", "@601,41"},
    };
    engine::Input input;
    for (const Frame& f : frames) {
        for (const InputEvent& e : f.events) input.Feed(e);
        input.BeginFrame();
        EXPECT_EQ(Pointers(input), f.pointers) << f.what;
        EXPECT_EQ(FirstPointer(input), f.first) << f.what;
    }
}

TEST(InputPointersTest, EveryIdCanBeDownAtOnceAndIsFoundById) {
    engine::Input input;
    for (std::size_t id = 0; id < engine::kMaxPointers; ++id)
        input.Feed(Pointer(InputEvent::PointerDown, static_cast<engine::PointerId>(id), {float(id), 0}));
    input.BeginFrame();
    ASSERT_EQ(input.pointers().size(), engine::kMaxPointers);
    for (std::size_t id = 0; id < engine::kMaxPointers; ++id) {
        const engine::Pointer* p = input.pointer(static_cast<engine::PointerId>(id));
        ASSERT_TRUE(p) << id;
        // Each x was set to the id, so a pointer found under the wrong id fails here.
        EXPECT_EQ(p->position.x, float(id));
    }
    input.Feed(Pointer(InputEvent::PointerUp, 4, {0, 0}));
    input.BeginFrame();
    // The first frame shows pointer 4 as lifted and the second drops it; after one frame it would
    // still be found.
    input.BeginFrame();
    EXPECT_EQ(input.pointer(4), nullptr);
    EXPECT_EQ(input.pointers().size(), engine::kMaxPointers - 1);
}

}  // namespace
