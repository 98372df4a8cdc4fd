/*
 * Checks when objects and their behaviours get lifecycle calls, and when they get none. Recorders
 * write label and moment into one shared journal, and tests compare it whole, so a missing, extra
 * or misplaced call shows alike. Time moves only through Frame, and its length decides whether
 * physics runs: a step falls due for every 0.02 s gathered, and what is left over counts towards
 * the next frame. Other tests follow destruction through Refs, which turn false once the object is
 * gone, or check searches, transforms and switching on and off. The last two cover which behaviour
 * types are stepped at all.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/Behaviour.hpp"
#include "platform/GameObject.hpp"
#include "support/TestEngine.hpp"

using namespace engine;

namespace {

// Outlives the single test, and engines going down at the end of one still write to it; SetUp
// therefore empties it before the next.
std::vector<std::string> journal;

// Writes every lifecycle call it gets, with its label.
class Recorder : public Behaviour {
public:
    explicit Recorder(std::string label) : label_(std::move(label)) {}
    void OnCreate() override { journal.push_back(label_ + ".create"); }
    void OnStart() override { journal.push_back(label_ + ".start"); }
    void PhysicsStep() override { journal.push_back(label_ + ".physics"); }
    void FrameStep() override { journal.push_back(label_ + ".frame"); }
    void OnDestroy() override { journal.push_back(label_ + ".destroy"); }

private:
    std::string label_;
};

// Reads a sibling in its on-create: the whole tree must exist by then.
class SeesSibling : public Behaviour {
public:
    // Asks during on-create itself, since a look afterwards would find the sibling in any case.
    void OnCreate() override { sawSibling = gameObject().GetComponent<Recorder>() != nullptr; }
    bool sawSibling = false;
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { journal.clear(); }
    std::unique_ptr<Engine> e = testing_support::MakeEngine();
};

TEST_F(LifecycleTest, CreateStartThenPhysicsBeforeFrameSteps) {
    // Outside a template, on-create runs while the component is being added, before any frame.
    e->CreateObject("a").AddComponent<Recorder>("a");
    e->CreateObject("b").AddComponent<Recorder>("b");
    EXPECT_EQ(journal, (std::vector<std::string>{"a.create", "b.create"}));

    journal.clear();
    e->Frame(0.02f);  // exactly one physics step
    // The calls go phase by phase, not object by object: both start, then both take the physics
    // step, then both take the frame step.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.start", "b.start", "a.physics", "b.physics", "a.frame", "b.frame"}));

    journal.clear();
    e->Frame(0.01f);  // not enough for a physics step
    EXPECT_EQ(journal, (std::vector<std::string>{"a.frame", "b.frame"}));
}

TEST_F(LifecycleTest, TemplateTreeExistsBeforeOnCreate) {
    // The order inside is deliberate: SeesSibling is added before the Recorder it looks for, so it
    // would find nothing if on-create ran as each component was added.
    e->templates().Add("pair", [](GameObject& root) {
        root.AddComponent<SeesSibling>();
        root.AddComponent<Recorder>("root");
        auto& child = root.engine().CreateObject("child", &root.transform());
        child.AddComponent<Recorder>("child");
    });
    GameObject* o = e->Instantiate("pair", {1, 2, 0});
    ASSERT_NE(o, nullptr);
    EXPECT_TRUE(o->GetComponent<SeesSibling>()->sawSibling);
    EXPECT_EQ(journal, (std::vector<std::string>{"root.create", "child.create"}));
    // The position given to Instantiate goes to the root. The child has no offset of its own, so
    // it ends up at the same world place.
    EXPECT_EQ(o->transform().Find("child")->position(), glm::vec3(1, 2, 0));
}

TEST_F(LifecycleTest, MissingTemplateGivesNothingAndOneLogLine) {
    EXPECT_EQ(e->Instantiate("nope", {}), nullptr);
    // Asked twice on purpose: the failure is reported once for the name, not once per call.
    EXPECT_EQ(e->Instantiate("nope", {}), nullptr);
    int lines = 0;
    // Each comparison adds 1 or 0, which counts the lines naming the template.
    for (auto& l : e->log().captured()) lines += l.find("nope") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

TEST_F(LifecycleTest, SwitchedOffObjectsGetNothingUntilSwitchedOn) {
    auto& parent = e->CreateObject("parent");
    parent.SetActive(false);
    auto& child = e->CreateObject("child", &parent.transform());
    // The child itself is switched on; the parent being off is enough to hold back its on-create.
    child.AddComponent<Recorder>("child");
    e->Frame(0.02f);
    EXPECT_TRUE(journal.empty());  // not even on-create while the parent is off

    parent.SetActive(true);
    e->Frame(0.02f);
    // What was held back comes now, in the usual order. There is a single physics step: the one
    // that passed while the parent was off is not made up for.
    EXPECT_EQ(journal, (std::vector<std::string>{"child.create", "child.start", "child.physics", "child.frame"}));

    journal.clear();
    // Switching off is not destruction: no on-destroy is written, and the steps just cease.
    parent.SetActive(false);
    e->Frame(0.02f);
    EXPECT_TRUE(journal.empty());
}

TEST_F(LifecycleTest, DestructionWaitsForTheEndOfTheFrameAndTakesChildren) {
    auto& parent = e->CreateObject("parent");
    parent.AddComponent<Recorder>("parent");
    auto& child = e->CreateObject("child", &parent.transform());
    child.AddComponent<Recorder>("child");
    Ref<GameObject> childRef = child.ref();
    // Two frames of 0.005 s stay below one physics step, which keeps physics entries out of the
    // journal compared below. This first one also gets the starts out of the way.
    e->Frame(0.005f);
    journal.clear();

    e->Destroy(parent);
    EXPECT_NE(e->Find("parent"), nullptr);  // still there this frame
    e->Frame(0.005f);
    // Objects already started still take their frame step in the frame they are marked. Then the
    // child's on-destroy comes before its parent's.
    EXPECT_EQ(journal, (std::vector<std::string>{"parent.frame", "child.frame", "child.destroy", "parent.destroy"}));
    EXPECT_EQ(e->Find("parent"), nullptr);
    EXPECT_FALSE(childRef);
}

// Gives way at once, as a singleton's newcomer does.
class LeavesAtOnce : public Recorder {
public:
    LeavesAtOnce() : Recorder("leaver") {}
    void OnCreate() override {
        Recorder::OnCreate();
        // Only marks the object; it is still there, without start or steps, until the end of the
        // next frame.
        engine().Destroy(gameObject());
    }
};

TEST_F(LifecycleTest, AnObjectLeavingBeforeItStartedNeverRuns) {
    e->CreateObject("leaver").AddComponent<LeavesAtOnce>();
    auto& stays = e->CreateObject("stays");
    stays.AddComponent<Recorder>("stays");
    e->Frame(0.02f);
    // The leaver gets create and destroy with nothing between them, unlike an object that had
    // started before it was marked. Its neighbour runs as usual.
    EXPECT_EQ(journal, (std::vector<std::string>{"leaver.create", "stays.create", "stays.start", "stays.physics",
                                                 "stays.frame", "leaver.destroy"}));

    // A child created under an object already on its way out never starts either.
    journal.clear();
    auto& parent = e->CreateObject("parent");
    e->Destroy(parent);
    // The parent is only marked, so the child still gets its on-create at once. It then leaves
    // with the parent at the end of the frame.
    e->CreateObject("child", &parent.transform()).AddComponent<Recorder>("child");
    e->Frame(0.02f);
    EXPECT_EQ(journal, (std::vector<std::string>{"child.create", "stays.physics", "stays.frame", "child.destroy"}));
}

TEST_F(LifecycleTest, DestroyAfterADelayInGameTime) {
    auto& o = e->CreateObject("o");
    Ref<GameObject> ref = o.ref();
    e->Destroy(o, 1.0f);
    // 0.9 s of the 1 s delay are used up here. The 5 s at time scale 0 add nothing, and the last
    // 0.15 s bring the total to 1.05 s, past the due time.
    testing_support::RunFor(*e, 0.9);
    EXPECT_TRUE(ref);
    e->time().timeScale = 0;
    testing_support::RunFor(*e, 5);
    EXPECT_TRUE(ref);  // game time stands still
    e->time().timeScale = 1;
    testing_support::RunFor(*e, 0.15);
    EXPECT_FALSE(ref);
}

// Many timed destructions waiting at once, some objects gone early by other means:
// each goes at its own time, the others keep waiting.
TEST_F(LifecycleTest, ManyDelayedDestructionsGoEachAtItsTime) {
    // Out of order and with 0.5 twice, so neither the order of the requests nor distinct times can
    // be relied on.
    const double delays[] = {0.5, 1.5, 1.0, 2.0, 0.5};
    std::vector<Ref<GameObject>> refs;
    for (double d : delays) {
        auto& o = e->CreateObject("o");
        refs.push_back(o.ref());
        e->Destroy(o, static_cast<float>(d));
    }
    // This object now has two destructions asked for, and the earlier one wins.
    e->Destroy(*refs[3].get());  // goes at the end of this frame, before its time
    struct Case {
        double runFor;
        std::string alive;  // which of the five are still there
    };
    // The runs add up to 0.3, 0.4, 0.7, 1.25 and 1.75 s. Objects 0 and 4 (0.5 s) are gone at 0.7,
    // object 2 (1.0 s) at 1.25 and object 1 (1.5 s) at 1.75; object 3 is missing from the first
    // row on.
    const Case cases[] = {{0.3, "012-4"}, {0.1, "012-4"}, {0.3, "-12--"}, {0.55, "-1---"}, {0.5, "-----"}};
    for (const Case& c : cases) {
        testing_support::RunFor(*e, c.runFor);
        std::string alive;
        // Each object keeps its own place in the text, a digit while it lives and a dash
        // afterwards, so a failure shows which one went at the wrong time.
        for (std::size_t i = 0; i < refs.size(); ++i) alive += refs[i] ? static_cast<char>('0' + i) : '-';
        EXPECT_EQ(alive, c.alive) << "after " << c.runFor;
    }
}

TEST_F(LifecycleTest, FindByTagSkipsSwitchedOffObjects) {
    auto& a = e->CreateObject("a");
    a.tag = "Nino";
    auto& b = e->CreateObject("b");
    b.tag = "Nino";
    auto& holder = e->CreateObject("holder");
    auto& c = e->CreateObject("c", &holder.transform());
    c.tag = "Nino";
    // Two ways to be off: b by its own switch, c through its holder.
    b.SetActive(false);
    holder.SetActive(false);
    auto found = e->FindAllWithTag("Nino");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], &a);
    EXPECT_EQ(e->Find("b"), nullptr);
    // Brings c back but not b, whose own switch is still off: two found, not three.
    holder.SetActive(true);
    EXPECT_EQ(e->FindAllWithTag("Nino").size(), 2u);
}

TEST_F(LifecycleTest, WorldTransformsFollowParents) {
    auto& parent = e->CreateObject("parent");
    parent.transform().SetPosition({2, 0, 0});
    parent.transform().SetEulerAngles({0, 0, 90});
    auto& child = e->CreateObject("child", &parent.transform());
    child.transform().SetLocalPosition({1, 0, 0});
    // The parent stands at (2, 0) and is turned 90 degrees about z, so the child's local (1, 0)
    // becomes (0, 1) and lands at (2, 1). By the same turn its up axis (0, 1) becomes (-1, 0).
    glm::vec3 p = child.transform().position();
    EXPECT_NEAR(p.x, 2, 1e-5);
    EXPECT_NEAR(p.y, 1, 1e-5);
    EXPECT_NEAR(child.transform().up().x, -1, 1e-5);  // own axes turn with the parent
    child.transform().SetParent(nullptr);                // keeps its world place
    EXPECT_NEAR(child.transform().position().y, 1, 1e-5);
    // With no parent left to supply it, the turn of 90 degrees has become the child's own.
    EXPECT_NEAR(child.transform().eulerAngles().z, 90, 1e-3);
}

// A named part, to see which objects a search below an object reached.
class Part : public Behaviour {
public:
    explicit Part(std::string l) : label(std::move(l)) {}
    std::string label;
};

TEST_F(LifecycleTest, SearchesBelowAnObjectSkipWhatIsSwitchedOffUnlessAsked) {
    // root > a > a1 (off) > a1x, and root > b (no part) > b1
    auto& root = e->CreateObject("root");
    auto& a = e->CreateObject("a", &root.transform());
    auto& a1 = e->CreateObject("a1", &a.transform());
    auto& a1x = e->CreateObject("a1x", &a1.transform());
    auto& b = e->CreateObject("b", &root.transform());
    auto& b1 = e->CreateObject("b1", &b.transform());
    // The labels repeat the object names, so results read as paths through the tree. b is left out
    // to show that a search passes through an object without a part.
    for (GameObject* o : {&root, &a, &a1, &a1x, &b1}) o->AddComponent<Part>(o->name);
    a1.SetActive(false);

    struct Case {
        GameObject* from;
        bool includeInactive;
        std::vector<std::string> all;  // GetComponentsInChildren, in order
        std::string first;             // GetComponentInChildren, "" for none
    };
    // The search begins with the object itself and finishes one branch before the next: a1x comes
    // before b1 although b1 is nearer the root. Starting from an object that is off finds nothing
    // unless inactive ones are asked for.
    const Case cases[] = {
        {&root, false, {"root", "a", "b1"}, "root"},
        {&root, true, {"root", "a", "a1", "a1x", "b1"}, "root"},
        {&b, false, {"b1"}, "b1"},
        {&a1, false, {}, ""},
        {&a1, true, {"a1", "a1x"}, "a1"},
        {&a1x, false, {}, ""},  // switched off through its parent
        {&a1x, true, {"a1x"}, "a1x"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> all;
        for (Part* p : c.from->GetComponentsInChildren<Part>(c.includeInactive)) all.push_back(p->label);
        EXPECT_EQ(all, c.all) << c.from->name << " " << c.includeInactive;
        Part* first = c.from->GetComponentInChildren<Part>(c.includeInactive);
        // An empty label stands for a null result, so both outcomes fit one comparison.
        EXPECT_EQ(first ? first->label : "", c.first) << c.from->name << " " << c.includeInactive;
    }
}

// Whether an object is switched on counts every parent: it follows switches and
// re-parenting anywhere above it.
TEST_F(LifecycleTest, ActiveInHierarchyFollowsSwitchesAndNewParents) {
    GameObject& a = e->CreateObject("a");
    GameObject& b = e->CreateObject("b", &a.transform());
    GameObject& c = e->CreateObject("c", &b.transform());
    GameObject& d = e->CreateObject("d");
    GameObject* all[] = {&a, &b, &c, &d};
    struct Case {
        const char* what;
        std::function<void()> change;
        std::string on;  // which of a, b, c, d are on in the hierarchy afterwards
    };
    // Each row starts from the state the last one left, so their order must be kept. For example,
    // a switched on gives "ad" because b is still off and holds c back; moving c under d then
    // gives "acd". The changes are functions so that they run in the loop and not while the table
    // is built.
    const Case cases[] = {
        {"all on", [] {}, "abcd"},
        {"a off", [&] { a.SetActive(false); }, "d"},
        {"b off under an off a", [&] { b.SetActive(false); }, "d"},
        {"a on, b still off", [&] { a.SetActive(true); }, "ad"},
        {"c moves under d", [&] { c.transform().SetParent(&d.transform()); }, "acd"},
        {"d off", [&] { d.SetActive(false); }, "a"},
        {"c back under the off b", [&] { c.transform().SetParent(&b.transform()); }, "a"},
        {"b on", [&] { b.SetActive(true); }, "abc"},
        {"b to the top, then a off", [&] { b.transform().SetParent(nullptr); a.SetActive(false); }, "bc"},
        {"a under c", [&] { a.transform().SetParent(&c.transform()); }, "bc"},
        {"a on under c", [&] { a.SetActive(true); }, "abc"},
    };
    for (const Case& k : cases) {
        k.change();
        std::string on;
        for (GameObject* o : all) {
            bool walked = true;  // the definition: this object and every parent switched on
            for (const Transform* t = &o->transform(); t; t = t->parent()) walked = walked && t->gameObject().activeSelf();
            // Compares the engine's answer with one worked out afresh from the switches, for all
            // four objects after each change, so an answer left stale by a change higher up shows
            // here.
            EXPECT_EQ(o->activeInHierarchy(), walked) << k.what << ": " << o->name;
            if (o->activeInHierarchy()) on += o->name;
        }
        EXPECT_EQ(on, k.on) << k.what;
    }
}

}  // namespace

namespace {
// A frame step only from a base class, one kept private, and none at all.
class InheritsItsStep : public Recorder {
public:
    // Has no step of its own to declare: the one found in Recorder must count.
    InheritsItsStep() : Recorder("inherited") {}
};
class PrivateStep : public Behaviour {
    // Private by default in a class. It can still be called through the base class, where the
    // function is virtual.
    void FrameStep() override { journal.push_back("private.frame"); }
};
class NoStep : public Behaviour {
public:
    void OnStart() override { journal.push_back("nostep.start"); }
};
}  // namespace

TEST_F(LifecycleTest, OnlyBehavioursWithAFrameStepOfTheirOwnAreCalledEachFrame) {
    // These ask about types alone, without any object. For a step that cannot be seen the answer
    // is yes, since a no would lose its calls.
    EXPECT_TRUE(StepsEachFrame<Recorder>());
    EXPECT_TRUE(StepsEachFrame<InheritsItsStep>());
    EXPECT_TRUE(StepsEachFrame<PrivateStep>());  // cannot be seen: assumed
    EXPECT_FALSE(StepsEachFrame<NoStep>());
    EXPECT_FALSE(StepsEachFrame<Behaviour>());
    EXPECT_FALSE(StepsEachFrame<Component>());

    GameObject& o = e->CreateObject("o");
    o.AddComponent<NoStep>();
    o.AddComponent<InheritsItsStep>();
    o.AddComponent<PrivateStep>();
    journal.clear();
    e->Frame(0.01f);
    // NoStep still gets its on-start: having no frame step takes away the frame calls and nothing
    // else. Calls follow the order in which the components were added.
    EXPECT_EQ(journal, (std::vector<std::string>{"nostep.start", "inherited.start", "inherited.frame", "private.frame"}));
    // Switches off one component; its neighbour on the same object keeps running.
    o.GetComponent<InheritsItsStep>()->SetEnabled(false);
    journal.clear();
    e->Frame(0.01f);
    EXPECT_EQ(journal, (std::vector<std::string>{"private.frame"}));
    e->Destroy(o);
    e->Frame(0.01f);
    // Cleared after the frame in which the object goes, because its behaviours may still step in
    // that one. The next frame must find none of them left to call.
    journal.clear();
    e->Frame(0.01f);
    EXPECT_TRUE(journal.empty());
}

namespace {
// A physics step kept private, and none (a frame step only).
class PrivatePhysicsStep : public Behaviour {
    void PhysicsStep() override { journal.push_back("private.physics"); }
};
class FrameStepOnly : public Behaviour {
public:
    void FrameStep() override { journal.push_back("frameonly.frame"); }
};
}  // namespace

TEST_F(LifecycleTest, OnlyBehavioursWithAPhysicsStepOfTheirOwnAreCalledEachStep) {
    EXPECT_TRUE(StepsEachPhysicsStep<Recorder>());
    EXPECT_TRUE(StepsEachPhysicsStep<InheritsItsStep>());
    EXPECT_TRUE(StepsEachPhysicsStep<PrivatePhysicsStep>());  // cannot be seen: assumed
    EXPECT_FALSE(StepsEachPhysicsStep<FrameStepOnly>());
    EXPECT_FALSE(StepsEachPhysicsStep<NoStep>());
    EXPECT_FALSE(StepsEachPhysicsStep<Behaviour>());
    EXPECT_FALSE(StepsEachPhysicsStep<Component>());

    GameObject& o = e->CreateObject("o");
    o.AddComponent<FrameStepOnly>();
    o.AddComponent<InheritsItsStep>();
    o.AddComponent<PrivatePhysicsStep>();
    // Leaves 0.01 s over; with the 0.03 s of the next frame that makes 0.04 s, two physics steps.
    e->Frame(0.01f);  // all started; no physics step yet
    journal.clear();
    e->Frame(0.03f);  // two physics steps, one frame
    // Each physics step goes round both behaviours before the second step begins, and the frame
    // steps come once, after both.
    EXPECT_EQ(journal, (std::vector<std::string>{"inherited.physics", "private.physics", "inherited.physics",
                                                 "private.physics", "frameonly.frame", "inherited.frame"}));
    // Disabling stops both kinds of step: neither inherited.physics nor inherited.frame appears
    // below.
    o.GetComponent<InheritsItsStep>()->SetEnabled(false);
    journal.clear();
    e->Frame(0.02f);
    EXPECT_EQ(journal, (std::vector<std::string>{"private.physics", "frameonly.frame"}));
    e->Destroy(o);
    e->Frame(0.01f);
    journal.clear();
    // Long enough for a physics step to fall due, so the empty journal means that nobody was
    // called and not that no step took place.
    e->Frame(0.02f);
    EXPECT_TRUE(journal.empty());
}
