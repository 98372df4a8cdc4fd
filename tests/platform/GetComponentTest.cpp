#include <gtest/gtest.h>

#include <vector>

#include "platform/Behaviour.hpp"
#include "platform/GameObject.hpp"
#include "support/TestEngine.hpp"

using namespace engine;

namespace {

class Part : public Component {};
class Wheel : public Part {};
class Seat : public Part {};

// On leaving, notes whether its object still shows a Seat.
class Witness : public Component {
public:
    explicit Witness(std::vector<bool>& saw) : saw_(saw) {}

protected:
    void OnDetached() override { saw_.push_back(gameObject().GetComponent<Seat>() != nullptr); }

private:
    std::vector<bool>& saw_;
};

class GetComponentTest : public ::testing::Test {
protected:
    std::unique_ptr<Engine> e = testing_support::MakeEngine();
};

// Answers are remembered per type: every change to the components must show.
TEST_F(GetComponentTest, AnswersFollowComponentsAddedAndMarkedToGo) {
    GameObject& o = e->CreateObject("o");
    EXPECT_EQ(o.GetComponent<Part>(), nullptr);
    EXPECT_EQ(o.GetComponent<Wheel>(), nullptr);

    Wheel& front = o.AddComponent<Wheel>();
    EXPECT_EQ(o.GetComponent<Part>(), &front);  // "none" was asked before: not kept
    EXPECT_EQ(o.GetComponent<Wheel>(), &front);
    EXPECT_EQ(o.GetComponent<Seat>(), nullptr);

    Seat& seat = o.AddComponent<Seat>();
    Wheel& back = o.AddComponent<Wheel>();
    EXPECT_EQ(o.GetComponent<Part>(), &front);  // the first in the object's order
    EXPECT_EQ(o.GetComponent<Seat>(), &seat);

    e->Destroy(front);  // marked now, removed at the end of the frame
    EXPECT_EQ(o.GetComponent<Wheel>(), &back);
    EXPECT_EQ(o.GetComponent<Part>(), &seat);
    e->Frame(0.01f);
    EXPECT_EQ(o.GetComponent<Wheel>(), &back);
    EXPECT_EQ(o.GetComponent<Part>(), &seat);
    EXPECT_EQ(o.components().size(), 2u);

    e->Destroy(seat);
    e->Destroy(back);
    EXPECT_EQ(o.GetComponent<Part>(), nullptr);
    e->Frame(0.01f);
    EXPECT_EQ(o.GetComponent<Part>(), nullptr);
    o.AddComponent<Seat>();
    EXPECT_NE(o.GetComponent<Part>(), nullptr);
}

// When an object goes, its components are marked one by one as they leave.
TEST_F(GetComponentTest, ComponentsLeavingOneByOneSeeThoseAlreadyGone) {
    std::vector<bool> saw;
    GameObject& o = e->CreateObject("o");
    o.AddComponent<Witness>(saw);
    o.AddComponent<Seat>();
    o.AddComponent<Witness>(saw);
    e->Destroy(o);
    e->Frame(0.01f);
    EXPECT_EQ(saw, (std::vector<bool>{true, false}));
}

}  // namespace
