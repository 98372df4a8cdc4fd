/*
 * Checks a tally of counts, plain or grouped, reported as JSON: declared entries show even at
 * zero, and unloading a scene clears the counts but keeps the declarations.
 */
#include "flow/RunTally.hpp"

#include <gtest/gtest.h>

TEST(RunTallyTest, ReportsDeclaredEntriesInOrderWithZerosAndGroupsAsObjects) {
    RunTally t;
    t.Declare("kills", "shark");
    t.Declare("eggs_fired");
    t.Declare("kills", "conch");
    t.Add("kills", "conch");
    t.Add("kills", "conch");
    // Never declared, so it is reported after the declared ones.
    t.Add("surprise", 3);

    // The ordered kind keeps insertion order, so comparing the text checks the order too.
    nlohmann::ordered_json line;
    t.Report(line);
    EXPECT_EQ(line.dump(), R"({"kills":{"shark":0,"conch":2},"eggs_fired":0,"surprise":3})");
    EXPECT_EQ(t.Get("kills", "conch"), 2);
    EXPECT_EQ(t.Get("kills", "turtle"), 0);
}

TEST(RunTallyTest, ANewSceneStartsFromZeroAndKeepsTheDeclarations) {
    RunTally t;
    t.Declare("kills", "shark");
    t.Add("kills", "shark", 4);
    t.SceneUnloaded();
    nlohmann::ordered_json line;
    t.Report(line);
    EXPECT_EQ(line.dump(), R"({"kills":{"shark":0}})");
}
