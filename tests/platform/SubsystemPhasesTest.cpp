/*
 * Checks that a frame calls each phase on the subsystems whose class overrides it, and on no
 * others. PhasesOf answers that per class, and the test asks it directly before running one frame.
 * The subsystems append to one shared journal, so its order shows both the order of the phases and
 * the order within each.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.hpp"
#include "support/TestEngine.hpp"

using namespace engine;

namespace {

std::vector<std::string> journal;

// Every phase, each one noted.
class AllPhases : public Subsystem {
public:
    explicit AllPhases(std::string name) : name_(std::move(name)) {}
    void BeginFrame() override { journal.push_back(name_ + ".begin"); }
    void PhysicsStep(float) override { journal.push_back(name_ + ".physics"); }
    void Navigation(float) override { journal.push_back(name_ + ".navigation"); }
    void Animation(float, float) override { journal.push_back(name_ + ".animation"); }
    void Draw() override { journal.push_back(name_ + ".draw"); }

private:
    std::string name_;
};
// The phases from a base class only.
class InheritsThem : public AllPhases {
public:
    InheritsThem() : AllPhases("inherited") {}
};
// Two phases, one of them kept private.
class SomePhases : public Subsystem {
public:
    void Animation(float, float) override { journal.push_back("some.animation"); }

private:
    void BeginFrame() override { journal.push_back("some.begin"); }
};
class NoPhase : public Subsystem {};

}  // namespace

TEST(SubsystemPhasesTest, EachPhaseCallsTheSubsystemsThatHaveItInTheOrderTheyWereAdded) {
    // Draw is overridden in AllPhases and not in InheritsThem itself, so an override from a base
    // class has to count.
    EXPECT_TRUE(PhasesOf<InheritsThem>::draw);
    EXPECT_TRUE(PhasesOf<SomePhases>::beginFrame);  // cannot be seen: assumed
    EXPECT_FALSE(PhasesOf<SomePhases>::draw);
    EXPECT_FALSE(PhasesOf<NoPhase>::beginFrame);
    EXPECT_FALSE(PhasesOf<Subsystem>::animation);

    auto e = testing_support::MakeEngine();
    e->AddSubsystem<NoPhase>();
    e->AddSubsystem<SomePhases>();
    e->AddSubsystem<InheritsThem>();
    e->AddSubsystem<AllPhases>("all");
    journal.clear();
    e->Frame(0.03f);  // one physics step
    // Entries are grouped by phase, not by subsystem: the three begins come before the first
    // physics step. Within a phase they follow the AddSubsystem calls, and NoPhase leaves no
    // trace.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"some.begin", "inherited.begin", "all.begin", "inherited.physics", "all.physics",
                                        "inherited.navigation", "all.navigation", "some.animation",
                                        "inherited.animation", "all.animation", "inherited.draw", "all.draw"}));
}
