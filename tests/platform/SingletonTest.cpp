/*
 * Checks which Manager holds the single instance: OnCreate stores the result of ClaimInstance in
 * claimed, and Instance() shows the holder from outside. The results depend on creation order, as
 * the first live object to claim wins, and on destruction being requested at once but carried out
 * in a later frame.
 */
#include <gtest/gtest.h>

#include "platform/Singleton.hpp"
#include "support/TestEngine.hpp"

using namespace engine;

namespace {

class Manager : public Behaviour, public Singleton<Manager> {
public:
    void OnCreate() override { claimed = ClaimInstance(*this); }
    bool claimed = false;
};

TEST(SingletonTest, FirstLiveInstanceWinsAndANewSceneTakesOver) {
    auto e = testing_support::MakeEngine();
    e->scenes().Add(0, "Juego", [](Engine& en) {
        en.CreateObject("first").AddComponent<Manager>();
        en.CreateObject("second").AddComponent<Manager>();
    });
    e->LoadSceneNow(0);
    Manager* first = Manager::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject().name, "first");
    EXPECT_TRUE(e->Find("second")->destroyRequested());
    // Until this frame runs, "second" is only marked for destruction and Find still returns it.
    e->Frame(0.01f);
    EXPECT_EQ(e->Find("second"), nullptr);  // the newcomer removed its own object

    e->ReloadActiveScene();
    EXPECT_EQ(Manager::Instance(), first);  // the load waits for the end of the frame
    e->Frame(0.01f);
    Manager* again = Manager::Instance();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->claimed);  // the old instance was gone, so the new one took over
    e->Frame(0.01f);
    // Only the reloaded "first" is left: the newcomer went again, and nothing of the old scene
    // stayed.
    EXPECT_EQ(e->FindAllWithTag("Untagged").size(), 1u);
}

TEST(SingletonTest, AnInstanceBeingDestroyedCountsAsAbsent) {
    auto e = testing_support::MakeEngine();
    auto& a = e->CreateObject("a").AddComponent<Manager>();
    // No frame runs before the checks, so "a" is still waiting to be removed when "b" claims.
    e->Destroy(a.gameObject());
    EXPECT_EQ(Manager::Instance(), nullptr);
    auto& b = e->CreateObject("b").AddComponent<Manager>();
    EXPECT_TRUE(b.claimed);
    EXPECT_EQ(Manager::Instance(), &b);
}

}  // namespace
