/*
 * Steps an engine through game time and reads back what one behaviour recorded, to check delayed
 * calls, repeating calls and timed sequences. The behaviour exposes its functions under string
 * names, and the tests start, query and cancel them by those names. Many checks come in pairs, one
 * just before a moment and one just after it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Behaviour.hpp"
#include "platform/GameObject.hpp"
#include "support/TestEngine.hpp"

using namespace engine;

namespace {

// Notes the game time of every call it receives by name.
class Clock : public Behaviour {
public:
    Clock() {
        Expose("Ping", [this] { pings.push_back(time().time); });
        Expose("Pong", [this] { pongs.push_back(time().time); });
        ExposeRoutine("Steps", [this] { return Steps(); });
    }
    // The waits add up from the start: "a" is noted at once, "b" after 0.5 and "c" after 1.5
    // seconds.
    Routine Steps() {
        steps.push_back("a");
        co_await Wait{0.5};
        steps.push_back("b");
        co_await Wait{1.0};
        steps.push_back("c");
    }
    std::vector<double> pings, pongs;
    std::vector<std::string> steps;
};

class SchedulerTest : public ::testing::Test {
protected:
    std::unique_ptr<Engine> e = testing_support::MakeEngine();
    // Must stay below e, since members are initialised in order and this one is made through the
    // engine. Once the object is destroyed the reference must not be used, so
    // CallsDieWithTheirObject then asks only the scheduler.
    Clock& clock = e->CreateObject("clock").AddComponent<Clock>();
    void Run(double seconds) { testing_support::RunFor(*e, seconds, 0.01f); }
};

TEST_F(SchedulerTest, DelayedCallFiresOnceAtItsTime) {
    clock.Invoke("Ping", 0.5f);
    Run(0.49);
    EXPECT_TRUE(clock.pings.empty());
    Run(0.02);
    ASSERT_EQ(clock.pings.size(), 1u);
    EXPECT_NEAR(clock.pings[0], 0.5, 0.011);
    Run(2);
    EXPECT_EQ(clock.pings.size(), 1u);
}

TEST_F(SchedulerTest, RepeatingCallsStandStillAtTimeScaleZero) {
    clock.InvokeRepeating("Ping", 1.f, 0.5f);
    Run(2.005);  // 1.0, 1.5, 2.0
    EXPECT_EQ(clock.pings.size(), 3u);

    e->time().timeScale = 0;
    long framesBefore = e->time().frameCount;
    Run(10);
    EXPECT_GT(e->time().frameCount, framesBefore);  // frames kept running...
    EXPECT_EQ(clock.pings.size(), 3u);               // ...but nothing came due
    EXPECT_EQ(e->time().deltaTime, 0.f);

    e->time().timeScale = 1;
    Run(0.5);
    EXPECT_EQ(clock.pings.size(), 4u);
    e->time().timeScale = 2;  // twice as fast in real time
    // Half a real second is now one second of game time, from about 2.5 to 3.5. The calls at 3.0
    // and 3.5 fall in it, so 4 becomes 6.
    Run(0.5);
    EXPECT_EQ(clock.pings.size(), 6u);
}

TEST_F(SchedulerTest, CancelByNameOrAll) {
    clock.InvokeRepeating("Ping", 0.1f, 0.1f);
    clock.Invoke("Pong", 0.3f);
    Run(0.25);
    EXPECT_TRUE(clock.IsInvoking("Ping"));
    clock.CancelInvoke("Ping");
    EXPECT_FALSE(clock.IsInvoking("Ping"));
    EXPECT_TRUE(clock.IsInvoking("Pong"));
    // Counted after the cancel. The next run goes from 0.25 to 0.35, past the moment 0.3 when both
    // another Ping and the Pong would be due.
    auto pings = clock.pings.size();
    Run(0.1);
    EXPECT_EQ(clock.pings.size(), pings);
    EXPECT_EQ(clock.pongs.size(), 1u);

    clock.InvokeRepeating("Ping", 0.1f, 0.1f);
    clock.Invoke("Pong", 0.1f);
    clock.CancelInvoke();
    Run(1);
    EXPECT_EQ(clock.pings.size(), pings);
    EXPECT_EQ(clock.pongs.size(), 1u);
}

TEST_F(SchedulerTest, CallsOfASwitchedOffObjectWaitTheTimeItWasOff) {
    clock.Invoke("Ping", 1.f);
    Run(0.5);
    clock.gameObject().SetActive(false);
    Run(2);
    EXPECT_TRUE(clock.pings.empty());
    clock.gameObject().SetActive(true);
    // Half of the one second had passed before the switch-off, so 0.5 is left. A run of 0.45 falls
    // short of it, and 0.1 more passes it.
    Run(0.45);
    EXPECT_TRUE(clock.pings.empty());
    Run(0.1);
    EXPECT_EQ(clock.pings.size(), 1u);
}

TEST_F(SchedulerTest, CallsDieWithTheirObject) {
    clock.Invoke("Ping", 0.1f);
    clock.StartCoroutine("Steps");
    e->Destroy(clock.gameObject());
    Run(2);  // would crash or fire on a dead object if they survived
    EXPECT_EQ(e->scheduler().pendingCalls(), 0u);
    EXPECT_EQ(e->scheduler().runningRoutines(), 0u);
}

TEST_F(SchedulerTest, TimedSequenceWaitsInGameTime) {
    clock.StartCoroutine("Steps");
    EXPECT_EQ(clock.steps, (std::vector<std::string>{"a"}));  // runs at once up to its first wait
    Run(0.48);
    EXPECT_EQ(clock.steps.size(), 1u);
    Run(0.03);
    EXPECT_EQ(clock.steps.size(), 2u);
    e->time().timeScale = 0;
    Run(5);
    EXPECT_EQ(clock.steps.size(), 2u);
    e->time().timeScale = 1;
    Run(1.0);
    EXPECT_EQ(clock.steps, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_FALSE(clock.IsRunning("Steps"));
}

TEST_F(SchedulerTest, StoppedSequenceAbandonsItsWaitAndOthersGoOn) {
    clock.StartCoroutine("Steps");
    // The clock is a parameter, not a capture: a coroutine keeps its parameters in its own frame,
    // while captures would die with this temporary lambda at the end of the statement.
    clock.StartCoroutine("Other", [](Clock& c) -> Routine {
        co_await Wait{0.2};
        c.steps.push_back("other");
    }(clock));
    Run(0.1);
    clock.StopCoroutine("Steps");
    EXPECT_FALSE(clock.IsRunning("Steps"));
    EXPECT_TRUE(clock.IsRunning("Other"));
    Run(3);
    EXPECT_EQ(clock.steps, (std::vector<std::string>{"a", "other"}));
}

TEST_F(SchedulerTest, ZeroWaitResumesOnTheNextFrame) {
    int passes = 0;
    // The first pass runs inside StartCoroutine and each frame adds one, so 1 + 2 = 3. If a zero
    // wait went on at once, this endless loop would never return.
    clock.StartCoroutine("Loop", [](int& n) -> Routine {
        for (;;) {
            ++n;
            co_await Wait{0};
        }
    }(passes));
    EXPECT_EQ(passes, 1);
    e->Frame(0.01f);
    e->Frame(0.01f);
    EXPECT_EQ(passes, 3);
}

}  // namespace
