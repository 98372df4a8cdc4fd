/*
 * Drives an Animator frame by frame and checks the events it fires, the sprite it shows and the
 * state it is in. Scene wires up an engine, the AnimationSystem and one object carrying a
 * SpriteRenderer, a Receptor and the Animator, and takes the controller to play. The animator
 * calls event methods by name on the Receptor, which notes each call with both clocks. Tests set
 * triggers, floats or the time scale between frames, run some frames and then read those notes and
 * the animator's state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "platform/Behaviour.hpp"
#include "platform/GameObject.hpp"
#include "platform/animation/AnimationSystem.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "support/TestEngine.hpp"

using engine::AnimationClip;
using engine::AnimationEvent;
using engine::Animator;
using engine::AnimatorController;
using engine::AnimatorTransition;

namespace {

constexpr float kDt = 1.f / 60.f;

// Notes when each event method was called, in scaled and unscaled time.
class Receptor : public engine::Behaviour {
public:
    struct Call {
        std::string method;
        double time, unscaled;
    };
    std::vector<Call> calls;
    bool switchOffOn = false;  // "Apagar" switches its own object off

    // Exposes the names the clips' events call; one missing here, such as "Inexistente", goes
    // unanswered. The lambda copies the pointer m, which stays valid because it points to a string
    // literal.
    Receptor() {
        for (const char* m : {"Inicio", "Paso", "Medio", "Fin", "Golpe", "Apagar"})
            Expose(m, [this, m] {
                // Noted before the switch-off below, so that "Apagar" itself is counted.
                calls.push_back({m, engine().time().time, engine().time().unscaledTime});
                if (std::string(m) == "Apagar") gameObject().SetActive(false);
            });
    }
    int Count(const std::string& m) const {
        int n = 0;
        for (auto& c : calls) n += c.method == m;
        return n;
    }
    std::vector<double> Times(const std::string& m, bool unscaled = false) const {
        std::vector<double> t;
        for (auto& c : calls)
            if (c.method == m) t.push_back(unscaled ? c.unscaled : c.time);
        return t;
    }
};

// Each frame is a Sprite object of its own, so a test can tell which one is shown.
std::vector<engine::SpriteRef> Frames(int n) {
    std::vector<engine::SpriteRef> out;
    for (int i = 0; i < n; ++i) {
        auto s = std::make_shared<engine::Sprite>();
        s->name = "f" + std::to_string(i);
        out.push_back(s);
    }
    return out;
}

// The clip lasts frames * frameDuration: 10 frames of 0.1 s make 1 s. Event times are seconds from
// its start.
AnimationClip Clip(std::string name, int frames, float frameDuration, bool loop, std::vector<AnimationEvent> events = {}) {
    return {std::move(name), Frames(frames), frameDuration, loop, std::move(events)};
}

// Members are initialised in the order they are declared and each uses those above it, so the
// engine stays first and the object comes before its components. The references are to things the
// engine holds and are of no use after it is gone.
struct Scene {
    std::unique_ptr<engine::Engine> e = testing_support::MakeEngine();
    engine::AnimationSystem& system = e->AddSubsystem<engine::AnimationSystem>();
    engine::GameObject& object = e->CreateObject("Personaje");
    engine::SpriteRenderer& sprite = object.AddComponent<engine::SpriteRenderer>();
    Receptor& receptor = object.AddComponent<Receptor>();
    Animator& animator = object.AddComponent<Animator>();

    explicit Scene(AnimatorController c) { animator.controller = std::make_shared<AnimatorController>(std::move(c)); }
    void Run(double seconds) { testing_support::RunFor(*e, seconds, kDt); }
    // Inside this struct the name hides the free Frames, which makes sprites.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) e->Frame(kDt);
    }
};

// "A" is both the only state and the start state. With no transitions the animator stays in it,
// and a clip that does not loop rests at its end.
AnimatorController OneState(AnimationClip clip) {
    AnimatorController c{"c", {}, "A", {}};
    c.states["A"] = std::move(clip);
    return c;
}

// Each event fires once, in the frame in which its time is reached (no earlier, at
// most one frame later), in scaled time at any time scale, and in real time for an
// unscaled animator.
TEST(AnimatorEventsTest, FireAtTheirTimesInScaledAndUnscaledTime) {
    struct Case {
        const char* name;
        float timeScale;
        bool unscaled;
    };
    const Case cases[] = {{"scaled", 1.f, false}, {"scaled at half speed", 0.5f, false},
                          {"unscaled in a pause", 0.f, true}, {"unscaled at half speed", 0.5f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s(OneState(Clip("golpe", 10, 0.1f, false,
                              {{0.f, "Inicio"}, {0.25f, "Paso"}, {0.5f, "Medio"}, {1.f, "Fin"}})));
        s.animator.unscaledTime = c.unscaled;
        s.e->time().timeScale = c.timeScale;
        // At half speed the 1 s clip takes 2 real seconds, so 2.5 s gets past the last event in
        // each case.
        s.Run(2.5);
        const float rate = c.unscaled ? 1.f : c.timeScale;  // clip seconds per real second
        for (auto [method, at] : std::vector<std::pair<std::string, float>>{
                 {"Inicio", 0.f}, {"Paso", 0.25f}, {"Medio", 0.5f}, {"Fin", 1.f}}) {
            auto times = s.receptor.Times(method, true);
            ASSERT_EQ(times.size(), 1u) << method;
            // At half speed "Medio" is due at 0.5 / 0.5 = 1 real second. The case with time scale
            // 0 is unscaled, so its rate is 1 and nothing is divided by zero.
            const double due = at / rate;
            // The event at 0 can come no earlier than the end of the first frame, so its lower
            // bound is kDt instead of 0. The 1e-4 absorbs the rounding of many added frames.
            EXPECT_GE(times[0], due + kDt * (at == 0 ? 1 : 0) - 1e-4) << method;
            EXPECT_LE(times[0], due + kDt + 1e-4) << method;
        }
    }
}

TEST(AnimatorEventsTest, AScaledAnimatorStandsStillAtTimeScaleZero) {
    // The clip stands at 0.3 s when time stops, short of "Paso" at 0.5 s. If the 2 s pause adds
    // nothing, the last 0.25 s brings it to 0.55 s and the event fires just once.
    Scene s(OneState(Clip("andar", 4, 0.25f, true, {{0.5f, "Paso"}})));
    s.Run(0.3);
    const float t = s.animator.stateTime();
    auto shown = s.sprite.sprite;
    s.e->time().timeScale = 0;
    // No transition uses this trigger, so setting it during the pause must move nothing.
    s.animator.SetTrigger("Nada");
    s.Run(2.0);
    EXPECT_EQ(s.receptor.Count("Paso"), 0);
    EXPECT_EQ(s.animator.stateTime(), t);
    EXPECT_EQ(s.sprite.sprite, shown);
    s.e->time().timeScale = 1;
    s.Run(0.25);
    EXPECT_EQ(s.receptor.Count("Paso"), 1);
}

TEST(AnimatorEventsTest, ALoopFiresItsEventsOncePerPassEvenOverALongFrame) {
    Scene s(OneState(Clip("nadar", 5, 0.1f, true, {{0.f, "Inicio"}, {0.2f, "Paso"}})));
    s.Run(1.6);  // passes start at 0, 0.5, 1.0, 1.5
    EXPECT_EQ(s.receptor.Count("Inicio"), 4);
    EXPECT_EQ(s.receptor.Count("Paso"), 3);  // 0.2, 0.7, 1.2
    // One frame spans more than two passes of the 0.5 s clip, so wrapping the time once would lose
    // events. The counts rely on 1.25 s not being cut down to Engine::kMaxFrameSeconds.
    s.e->Frame(1.25f);                        // 1.6 .. 2.85: passes at 2.0 and 2.5, steps at 1.7, 2.2, 2.7
    EXPECT_EQ(s.receptor.Count("Inicio"), 6);
    EXPECT_EQ(s.receptor.Count("Paso"), 6);
}

// Frame by frame, events at the clip's start and end, before and past them (held
// to the clip), and between: each in the frame its time is reached, in time order.
TEST(AnimatorEventsTest, EventsAtAndBeyondTheClipsEdgesFireInTheirFrames) {
    // A sixteenth has an exact binary form, so the frame times add up without rounding and an
    // event at 0.125 s falls exactly on frame 2. With 1/60 it could slip into the next frame.
    constexpr float kPaso = 1.f / 16;  // exact steps: 8 to a pass of 0.5 s
    // The event at -1 is held to 0 and fires along with "Golpe"; the one at 2 is held to the
    // clip's end, 0.5, and fires along with "Fin".
    const std::vector<AnimationEvent> bordes{
        {-1.f, "Inicio"}, {0.f, "Golpe"}, {0.125f, "Paso"}, {0.5f, "Fin"}, {2.f, "Medio"}};
    const std::vector<AnimationEvent> dentro{{0.125f, "Paso"}, {0.5f, "Fin"}};
    using Fired = std::vector<std::pair<int, std::string>>;
    // Frame 8 ends the first pass and starts the second, so it fires the events of the end first
    // and then those of the start. "Paso" comes again two frames later, in frame 10.
    const Fired vueltaBordes{{1, "Inicio"},  {1, "Golpe"}, {2, "Paso"},   {8, "Fin"},    {8, "Medio"},
                             {8, "Inicio"},  {8, "Golpe"}, {10, "Paso"},  {16, "Fin"},   {16, "Medio"},
                             {16, "Inicio"}, {16, "Golpe"}};
    struct Case {
        const char* name;
        bool loop;
        std::vector<AnimationEvent> events;
        Fired fired;  // frame (from 1) and method
    };
    const Case cases[] = {
        {"a loop with events on its edges", true, bordes, vueltaBordes},
        {"a loop with events inside it", true, dentro, {{2, "Paso"}, {8, "Fin"}, {10, "Paso"}, {16, "Fin"}}},
        {"once, with events on its edges", false, bordes,
         {{1, "Inicio"}, {1, "Golpe"}, {2, "Paso"}, {8, "Fin"}, {8, "Medio"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s(OneState(Clip("clip", 4, 0.125f, c.loop, c.events)));
        // One frame more than two passes, so that an event coming late or twice would show.
        for (int i = 0; i < 17; ++i) s.e->Frame(kPaso);
        Fired fired;
        // Turns the clock back into a frame number: a call at 0.125 s is 0.125 / 0.0625 = frame 2.
        for (const auto& call : s.receptor.calls) fired.emplace_back(static_cast<int>(std::lround(call.time / kPaso)), call.method);
        EXPECT_EQ(fired, c.fired);
    }
}

TEST(AnimatorEventsTest, NeverFireOnASwitchedOffObjectOrADisabledBehaviour) {
    Scene s(OneState(Clip("x", 10, 0.1f, false, {{0.2f, "Paso"}, {0.3f, "Apagar"}, {0.3f, "Medio"}, {0.6f, "Fin"}})));
    s.Run(0.1);
    s.object.SetActive(false);
    s.Run(1.0);
    EXPECT_EQ(s.receptor.Count("Paso"), 0);
    s.object.SetActive(true);  // picks up where it stood
    // From 0.1 s this brings the clip to about 0.25 s: past "Paso" at 0.2 and short of the pair at
    // 0.3.
    s.Run(0.15);
    EXPECT_EQ(s.receptor.Count("Paso"), 1);
    // "Apagar" switches the object off: "Medio", due at the same moment, never comes.
    s.Run(0.2);
    EXPECT_EQ(s.receptor.Count("Apagar"), 1);
    EXPECT_EQ(s.receptor.Count("Medio"), 0);

    s.object.SetActive(true);
    // Now the object is on and only the Receptor is disabled. The second that follows takes the
    // clip past 0.6 s, where "Fin" is due.
    s.receptor.SetEnabled(false);
    s.Run(1.0);
    EXPECT_EQ(s.receptor.Count("Fin"), 0);
}

TEST(AnimatorEventsTest, AnEventNobodyAnswersIsLoggedOnce) {
    // The loop lasts 0.2 s, so in one second the event comes up at 0.05, 0.25, 0.45, 0.65 and 0.85
    // s, yet one line is all the log may get.
    Scene s(OneState(Clip("x", 2, 0.1f, true, {{0.05f, "Inexistente"}})));
    s.Run(1.0);
    int lines = 0;
    for (auto& l : s.e->log().captured()) lines += l.find("Inexistente") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

TEST(AnimatorSpritesTest, FramesFollowTheClipAndStayOnTheLastAtTheEnd) {
    auto clip = Clip("x", 4, 0.25f, false);
    // Copied here because the clip is moved into the controller next.
    auto frames = clip.frames;
    Scene s(OneState(std::move(clip)));
    s.e->Frame(kDt);
    EXPECT_EQ(s.sprite.sprite, frames[0]);
    s.Run(0.3);  // 0.317 s
    EXPECT_EQ(s.sprite.sprite, frames[1]);
    s.Run(0.5);  // 0.817 s
    EXPECT_EQ(s.sprite.sprite, frames[3]);
    s.Run(2.0);
    EXPECT_EQ(s.sprite.sprite, frames[3]);
}

// Idle -Salto-> Salto -end-> Idle; Golpe from any state restarts Herido.
AnimatorController Jumper() {
    AnimatorController c{"jugador", {}, "Idle", {}};
    c.states["Idle"] = Clip("idle", 2, 0.2f, true);
    // The events at time 0 serve to count entries: "Inicio" tells how often Salto was entered, and
    // "Golpe" does the same for Herido.
    c.states["Salto"] = Clip("salto", 3, 0.1f, false, {{0.f, "Inicio"}});
    c.states["Herido"] = Clip("herido", 4, 0.1f, false, {{0.f, "Golpe"}});
    // Each row gives the kind, the state left, the state entered and the trigger. AtEnd waits for
    // no trigger and leaves clips that do not loop, since those have an end to reach.
    c.transitions = {
        {AnimatorTransition::Trigger, "Idle", "Salto", "Salto"},
        {AnimatorTransition::AtEnd, "Salto", "Idle", ""},
        {AnimatorTransition::Trigger, "*", "Herido", "Golpe"},
        {AnimatorTransition::AtEnd, "Herido", "Idle", ""},
    };
    return c;
}

TEST(AnimatorTriggersTest, ATriggerFiresOneTransitionAndIsUsedUp) {
    Scene s(Jumper());
    s.Frames(1);
    EXPECT_EQ(s.animator.currentState(), "Idle");
    s.animator.SetTrigger("Salto");
    s.animator.SetTrigger("Salto");  // twice in one frame is still one jump
    s.Frames(1);
    EXPECT_EQ(s.animator.currentState(), "Salto");
    EXPECT_FALSE(s.animator.IsTriggerSet("Salto"));
    EXPECT_EQ(s.receptor.Count("Inicio"), 1);  // the state's time-0 event, on entering
    s.Run(0.4);                                // the 0.3 s jump ends: back to Idle
    EXPECT_EQ(s.animator.currentState(), "Idle");
    s.Run(0.5);
    EXPECT_EQ(s.receptor.Count("Inicio"), 1);  // no second jump
    // The history records each SetTrigger call, even the second one, which made no jump of its
    // own.
    EXPECT_EQ(s.animator.triggerHistory(), (std::vector<std::string>{"Salto", "Salto"}));
}

// A state entered again leaves by its own transitions each time, also after the
// controller changed to one whose states have the same names and other ways out.
TEST(AnimatorTriggersTest, EachVisitOfAStateLeavesByThatStatesTransitions) {
    Scene s(Jumper());
    auto other = std::make_shared<AnimatorController>(AnimatorController{"otro", {}, "Idle", {}});
    other->states["Idle"] = Clip("idle2", 2, 0.2f, true);
    other->states["Corre"] = Clip("corre", 2, 0.2f, true);
    other->transitions = {{AnimatorTransition::Trigger, "Idle", "Corre", "Salto"},
                          {AnimatorTransition::Trigger, "Corre", "Idle", "Para"}};
    struct Step {
        const char* trigger;  // set before the frames; empty: none
        int frames;
        const char* state;    // after them
    };
    // A jump lasts 0.3 s, which is 18 frames. After the first 25 frames the first jump is over and
    // the waiting trigger has begun the second, so the state is Salto again; the next 25 see that
    // one end. Herido takes 24 frames, so 30 lead back to Idle.
    const Step steps[] = {{"", 1, "Idle"},  {"Salto", 1, "Salto"},  {"Salto", 1, "Salto"},  // the second waits
                          {"", 25, "Salto"}, {"", 25, "Idle"},       {"Golpe", 1, "Herido"},
                          {"Golpe", 1, "Herido"}, {"", 30, "Idle"},  {"Salto", 1, "Salto"}};
    for (const Step& st : steps) {
        if (*st.trigger) s.animator.SetTrigger(st.trigger);
        s.Frames(st.frames);
        EXPECT_EQ(s.animator.currentState(), st.state) << st.trigger << " " << st.frames;
    }
    // Swapped while the animator is in Salto, a state the new controller lacks; a frame later it
    // has to stand in the new start state.
    s.animator.controller = other;
    // "Salto" now leads from Idle to Corre, so transitions remembered by state name from the first
    // controller would show here. "Golpe" does nothing, since this controller has no "*" row.
    const Step then[] = {{"", 1, "Idle"}, {"Salto", 1, "Corre"}, {"Golpe", 1, "Corre"}, {"Para", 1, "Idle"},
                         {"Salto", 1, "Corre"}};
    for (const Step& st : then) {
        if (*st.trigger) s.animator.SetTrigger(st.trigger);
        s.Frames(st.frames);
        EXPECT_EQ(s.animator.currentState(), st.state) << st.trigger << " " << st.frames;
    }
}

TEST(AnimatorTriggersTest, ATriggerNoTransitionWantsWaitsUntilOneDoesOrItIsReset) {
    Scene s(Jumper());
    s.Frames(1);
    s.animator.SetTrigger("Salto");
    s.Frames(1);
    s.animator.SetTrigger("Salto");  // mid-jump: nothing leaves Salto on it
    s.Frames(2);
    EXPECT_EQ(s.animator.currentState(), "Salto");
    EXPECT_TRUE(s.animator.IsTriggerSet("Salto"));
    s.Run(0.4);  // back in Idle, the waiting trigger jumps again
    EXPECT_EQ(s.receptor.Count("Inicio"), 2);

    // Lets the second jump end. From Idle the trigger would start a third one, so only the reset
    // can keep the count at 2.
    s.Run(0.5);
    s.animator.SetTrigger("Salto");
    s.animator.ResetTrigger("Salto");
    s.Run(0.5);
    EXPECT_EQ(s.receptor.Count("Inicio"), 2);
}

TEST(AnimatorTriggersTest, AnyStateTriggerInterruptsAndRestartsItsOwnState) {
    Scene s(Jumper());
    s.Frames(1);
    s.animator.SetTrigger("Salto");
    s.Frames(2);
    s.animator.SetTrigger("Golpe");
    s.Frames(1);
    EXPECT_EQ(s.animator.currentState(), "Herido");
    s.Frames(6);  // 0.1 s into the 0.4 s clip
    s.animator.SetTrigger("Golpe");
    s.Frames(1);
    EXPECT_EQ(s.receptor.Count("Golpe"), 2);
    // Entering Herido again puts its clip back to the start; without the restart it would stand at
    // more than 0.1 s.
    EXPECT_LT(s.animator.stateTime(), 0.001f);
    s.Run(0.5);
    EXPECT_EQ(s.animator.currentState(), "Idle");
}

// Idle <-> Andar on the speed; any state -> Muerto when the life drops below 0.5.
TEST(AnimatorParametersTest, RealNumberParametersDriveTransitions) {
    AnimatorController c{"c", {}, "Idle", {}};
    c.states["Idle"] = Clip("idle", 1, 0.5f, true);
    c.states["Andar"] = Clip("andar", 2, 0.1f, true);
    c.states["Muerto"] = Clip("muerto", 1, 1.f, false, {{0.f, "Fin"}});
    // The last number is the threshold. Unlike a trigger, a float is not used up by a transition,
    // so its condition goes on holding while the value stays.
    c.transitions = {
        {AnimatorTransition::FloatGreater, "Idle", "Andar", "Velocidad", 0.1f},
        {AnimatorTransition::FloatLess, "Andar", "Idle", "Velocidad", 0.1f},
        {AnimatorTransition::FloatLess, "*", "Muerto", "Vida", 0.5f},
    };
    struct Step {
        float velocidad, vida;
        const char* state;
    };
    const Step steps[] = {
        {0.f, 1.f, "Idle"},    {0.1f, 1.f, "Idle"},   // the threshold itself is not above it
        {0.5f, 1.f, "Andar"},  {0.2f, 1.f, "Andar"},
        {0.05f, 1.f, "Idle"},  {3.f, 1.f, "Andar"},
        {3.f, 0.2f, "Muerto"}, {0.f, 0.1f, "Muerto"},  // Muerto has no way out
    };
    Scene s(std::move(c));
    for (const Step& st : steps) {
        // Both are set before the first frame: a float that was not set reads as 0, which for
        // "Vida" is below the 0.5 that leads to Muerto.
        s.animator.SetFloat("Velocidad", st.velocidad);
        s.animator.SetFloat("Vida", st.vida);
        s.Frames(2);
        EXPECT_EQ(s.animator.currentState(), st.state) << st.velocidad << " " << st.vida;
    }
    // "Vida" stays below 0.5 all this time, so the "*" condition holds in each frame. Entering
    // Muerto again would fire its time-0 "Fin" again, so a count of 1 proves a single entry. A
    // trigger from "*" differs: it does restart its own state.
    s.Run(1.0);
    EXPECT_EQ(s.receptor.Count("Fin"), 1);  // "*" does not keep re-entering Muerto
    EXPECT_FLOAT_EQ(s.animator.GetFloat("Vida"), 0.1f);
    EXPECT_FLOAT_EQ(s.animator.GetFloat("NoExiste"), 0.f);
}

TEST(AnimatorControllerTest, AMissingStateIsLoggedOnceAndNothingBreaks) {
    // The start state "Nadie" is not among the states, so there is nothing to enter and the
    // current state stays empty. Many frames meet the gap, but it is logged once.
    AnimatorController c{"roto", {}, "Nadie", {}};
    c.states["A"] = Clip("a", 1, 0.1f, true);
    Scene s(std::move(c));
    s.Run(0.5);
    EXPECT_EQ(s.animator.currentState(), "");
    int lines = 0;
    for (auto& l : s.e->log().captured()) lines += l.find("Nadie") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

TEST(AnimatorControllerTest, DestroyedAnimatorsLeaveTheSystem) {
    Scene s(Jumper());
    auto& other = s.e->CreateObject("Otro");
    other.AddComponent<Animator>().controller = s.animator.controller;
    EXPECT_EQ(s.system.count(), 2u);
    // Destroy only marks the object; its animator leaves the system by the end of the next frame,
    // hence the frame before the count is read.
    s.e->Destroy(other);
    s.Frames(1);
    EXPECT_EQ(s.system.count(), 1u);
}

}  // namespace

TEST(AnimatorTriggersTest, AFrameByFrameTriggerKeepsTheHistoryBounded) {
    Scene s(Jumper());
    // The two names alternate, so an entry lost from the middle would leave two equal neighbours.
    // The last i is 9999, which is odd, so the newest entry is "Idle".
    for (int i = 0; i < 10000; ++i) s.animator.SetTrigger(i % 2 ? "Idle" : "Corre");
    const auto& h = s.animator.triggerHistory();
    EXPECT_GE(h.size(), engine::Animator::kHistoryKept);
    // The history may grow beyond kHistoryKept before it is cut back, but not beyond twice that.
    EXPECT_LE(h.size(), 2 * engine::Animator::kHistoryKept);
    EXPECT_EQ(h.back(), "Idle");  // the newest stays
    for (std::size_t i = 1; i < h.size(); ++i) ASSERT_NE(h[i], h[i - 1]) << i;  // and the order of the rest
}

TEST(AnimatorTriggersTest, TheHistoryKeepsEachSetInOrderWhateverNamesRepeat) {
    Scene s(Jumper());
    const std::vector<std::string> sets{"Salto", "Salto", "Corre", "Salto", "Nada", "Corre", "Corre", "Idle", "Salto"};
    std::string changing;  // one buffer holding different names, as a caller's may
    for (const std::string& name : sets) {
        // Assigning may reuse the same memory, and "Salto" and "Corre" are equally long, so a name
        // recognised by its address or length alone would be recorded wrongly.
        changing = name;
        s.animator.SetTrigger(changing);
    }
    EXPECT_EQ(s.animator.triggerHistory(), sets);
}
