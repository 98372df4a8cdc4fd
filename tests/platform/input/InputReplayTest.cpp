#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "app/ReplayCheck.hpp"
#include "platform/Behaviour.hpp"
#include "platform/GameObject.hpp"
#include "platform/ads/HouseAdService.hpp"
#include "platform/input/InputRecorder.hpp"
#include "platform/input/InputReplay.hpp"
#include "platform/input/ScriptedInput.hpp"
#include "support/TestEngine.hpp"

using engine::InputRecording;
using engine::Key;

namespace {

std::string Repeat(const std::string& line, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += line;
    return out;
}

// A small game that uses every kind of input and the random generator: it walks
// on the axes, jumps a random height on Z, goes back home on X, jumps to the
// first pointer and counts typed characters. Its trace has a line per frame,
// with every pointer down.
class Walker : public engine::Behaviour {
public:
    // Not owned, and used without a null check: it must be set before the first frame.
    std::vector<std::string>* trace = nullptr;
    glm::vec2 position{0.f};
    float jump = 0;
    int typed = 0;

    void FrameStep() override {
        auto& in = *engine().GetSubsystem<engine::Input>();
        // Three units a second, so a full axis moves 0.05 in a frame of 1/60. The step depends on
        // deltaTime, so a replay with other frame times would end up elsewhere.
        position += glm::vec2(in.GetAxis("Horizontal"), in.GetAxis("Vertical")) * 3.f * time().deltaTime;
        // This draw happens only on a press, while the trace line draws one number in each frame.
        // A press lost or moved in a replay therefore shifts the random numbers in the lines that
        // follow.
        if (in.GetKeyDown(Key::Z)) jump = random().Range(1.f, 2.f);
        // Comes after the axes, so it discards this frame's walk; a pointer on the next line
        // overrides both.
        if (in.GetKeyDown(Key::X)) position = {0, 0};
        // A tap within one frame is down but no longer held, and still counts. On the frame of a
        // plain lift the walker is left alone.
        if (in.pointerDown() || (in.pointerHeld() && !in.pointerUp())) position = in.pointerPosition() / 100.f;
        typed += static_cast<int>(in.typed().size());
        std::string pointers;
        for (const engine::Pointer& p : in.pointers())
            pointers += fmt::format(" {}:{}{}{}@{},{}", unsigned{p.id}, p.down, p.held, p.up, p.position.x,
                                    p.position.y);
        // fmt writes a float with as many digits as it takes to read back the same value, so equal
        // lines mean equal floats.
        trace->push_back(fmt::format("{} {} {} {} {} {}{}", time().frameCount, position.x, position.y, jump, typed,
                                     random().Range(0, 1000), pointers));
    }
};

// The walker holds the address of trace, so a Game must stay where it was built.
struct Game {
    std::unique_ptr<engine::Engine> e;
    engine::Input* input = nullptr;
    std::vector<std::string> trace;

    explicit Game(std::uint64_t seed) : e(testing_support::MakeEngine(seed)) {
        input = &e->AddSubsystem<engine::Input>();
        auto& w = e->CreateObject("Walker").AddComponent<Walker>();
        w.trace = &trace;
    }
};

// The process id keeps test processes that run at the same time off each other's files.
std::filesystem::path TempFile(const char* name) {
    return std::filesystem::temp_directory_path() / fmt::format("lifeguard-{}-{}", ::getpid(), name);
}

// Frame times as a window gives them: mostly 1/60, some longer.
float WindowFrameTime(long frame) { return frame == 100 ? 1.f / 30 : frame == 200 ? 0.05f : 1.f / 60; }

// Runs the recording in a new game and returns its trace. With liveNoise a key that is not in the
// recording is pressed before each frame and let go after it. X sends the walker home, so a press
// that got through would show in the position.
std::vector<std::string> Replay(const InputRecording& rec, std::uint64_t seed, bool liveNoise = false) {
    Game r(seed);
    engine::InputReplay replay(*r.e, rec);
    for (long f = 1; f <= replay.frames(); ++f) {
        if (liveNoise) r.input->Feed({.kind = engine::InputEvent::KeyDown, .key = Key::X});  // a stray key
        r.e->Frame(replay.NextFrameTime());
        if (liveNoise) r.input->Feed({.kind = engine::InputEvent::KeyUp, .key = Key::X});
    }
    return r.trace;
}

TEST(InputReplayTest, ARecordedRunReplaysExactly) {
    const auto path = TempFile("run.txt");
    std::vector<std::string> original;
    {
        Game r(99);
        engine::ScriptedInput script(*r.e);
        script.Press(10, Key::Right).Release(70, Key::Right).Tap(80, Key::Z).Axis(90, 0.35f, -0.8f).Axis(150, 0, 0)
            .Tap(160, Key::Z, 3).PointerDown(170, {123.25f, 456.5f}).PointerMove(175, {333.3f, 111.1f})
            .PointerUp(180, {333.3f, 111.1f}).Type(190, 0xE1).Type(190, 'n').Press(210, Key::Up).Tap(230, Key::X)
            .Press(240, Key::Z)
            // Two fingers at once: one held from 245 to 280, one tapping over it.
            .PointerDown(245, {100.5f, 600}, 1).PointerMove(250, {140.25f, 580}, 1).PointerDown(252, {1100, 600}, 2)
            .PointerUp(254, {1100, 600}, 2).PointerDown(260, {1180, 610}, 2).PointerMove(261, {150, 570}, 1)
            .PointerUp(262, {1180, 610}, 2).PointerUp(280, {150, 570}, 1);
        std::string error;
        // The numbers are the seed, the frame rate and the scene. The seed must be the one the
        // game was built with, because the replay below is seeded from the file.
        auto recorder = engine::InputRecorder::Open(path, *r.e, 99, 60, 0, error);
        ASSERT_TRUE(recorder) << error;
        for (long f = 1; f <= 300; ++f) r.e->Frame(WindowFrameTime(f));
        // A recording without its end line reads as not complete, so Finish must come before Load.
        ASSERT_TRUE(recorder->Finish(error)) << error;
        original = r.trace;
    }
    std::string error;
    auto rec = InputRecording::Load(path, error);
    ASSERT_TRUE(rec) << error;
    EXPECT_TRUE(rec->complete);
    EXPECT_EQ(rec->seed, 99u);
    EXPECT_EQ(rec->frames, 300);
    // Only the frames that differ from 1/60 are stored, 100 and 200. Frame 100 falls while the
    // stick is at 0.35 and moves the walker 0.35 * 3 / 30 = 0.035 instead of 0.0175, so a lost
    // frame time would show in the trace.
    EXPECT_EQ(rec->frameTimes.size(), 2u);
    const auto second = std::count_if(rec->events.begin(), rec->events.end(),
                                      [](const InputRecording::Entry& e) { return e.event.pointer == 2; });
    // Finger 2 goes down and up twice, in frames 252, 254, 260 and 262.
    EXPECT_EQ(second, 4);

    EXPECT_EQ(Replay(*rec, rec->seed), original);
    // The window's own input is shut out while a replay runs.
    EXPECT_EQ(Replay(*rec, rec->seed, true), original);
    // The trace does tell runs apart: another seed jumps other heights.
    EXPECT_NE(Replay(*rec, rec->seed + 1), original);
    std::filesystem::remove(path);
}

// The recording is made by hand, with two frames and no events. A press of Z during them must not
// come through, and the same press after them must.
TEST(InputReplayTest, AfterTheLastFrameThePlayerHasTheControlsAgain) {
    Game r(1);
    InputRecording rec;
    rec.frames = 2;
    engine::InputReplay replay(*r.e, rec);
    r.input->Feed({.kind = engine::InputEvent::KeyDown, .key = Key::Z});
    r.e->Frame(1.f / 60);
    EXPECT_FALSE(r.input->GetKey(Key::Z));
    r.e->Frame(1.f / 60);  // the last replayed frame
    r.input->Feed({.kind = engine::InputEvent::KeyDown, .key = Key::Z});
    r.e->Frame(1.f / 60);
    EXPECT_TRUE(r.input->GetKey(Key::Z));
}

TEST(InputReplayTest, EveryEventKindSurvivesTheTextForm) {
    using engine::InputEvent;
    // These values strain the number text: 0.1 and 1/3 have no exact float, -3.3e-5 and 1e7 may be
    // written with an exponent, the highest pointer id is the edge of the valid range, and 0x1F3D6
    // does not fit in 16 bits.
    const InputEvent events[] = {
        {.kind = InputEvent::KeyDown, .key = Key::Keypad7}, {.kind = InputEvent::KeyUp, .key = Key::F11},
        {.kind = InputEvent::PointerDown, .position = {0.1f, 719.99f}},
        {.kind = InputEvent::PointerMove, .position = {-3.3e-5f, 1e7f}, .pointer = 3},
        {.kind = InputEvent::PointerUp, .position = {640, 360}, .pointer = engine::kMaxPointers - 1}, {.kind = InputEvent::AxisH, .value = -0.123456789f},
        {.kind = InputEvent::AxisV, .value = 1.f / 3}, {.kind = InputEvent::Text, .codepoint = 0x1F3D6},
    };
    // The seed is 2^64 - 1, which a signed 64-bit read could not hold.
    std::string text = InputRecording::HeaderText(18446744073709551615ull, 144, 3, true, {}, "fail-load");
    // Events may share a frame number, but it may not go down from line to line, so the lines for
    // frame 9 have to follow these.
    for (const auto& e : events) text += InputRecording::EventLine(7, e);
    text += InputRecording::FrameTimeLine(9, 1.f / 7) + InputRecording::EndLine(9);
    std::istringstream in(text);
    std::string error;
    auto rec = InputRecording::Read(in, error);
    ASSERT_TRUE(rec) << error;
    EXPECT_EQ(rec->seed, 18446744073709551615ull);
    EXPECT_EQ(rec->fps, 144);
    EXPECT_EQ(rec->scene, 3);
    EXPECT_TRUE(rec->touch);
    EXPECT_EQ(rec->ads, "fail-load");
    ASSERT_EQ(rec->events.size(), std::size(events));
    for (std::size_t i = 0; i < std::size(events); ++i) {
        const auto& got = rec->events[i].event;
        EXPECT_EQ(rec->events[i].frame, 7);
        EXPECT_EQ(got.kind, events[i].kind);
        EXPECT_EQ(got.key, events[i].key);
        EXPECT_EQ(got.position, events[i].position);  // bit for bit
        EXPECT_EQ(got.value, events[i].value);
        EXPECT_EQ(got.codepoint, events[i].codepoint);
        EXPECT_EQ(got.pointer, events[i].pointer);
    }
    ASSERT_EQ(rec->frameTimes.size(), 1u);
    EXPECT_EQ(rec->frameTimes[0].second, 1.f / 7);
}

TEST(InputReplayTest, BadOrForeignFilesAreRejectedWithTheReason) {
    const std::string header = "lifeguard-input 1\nseed 5\nfps 60\nscene 0\n";
    const std::string header2 = "lifeguard-input 2\nseed 5\nfps 60\nscene 0\nlayout touch\n";
    const std::string header5 = "lifeguard-input 5\nversion 1.0\nseed 5\nfps 60\nscene 0\nlayout touch\nbindings " +
                                engine::DefaultBindings().ToText() + "\nads complete\n";
    const std::string header7 = "lifeguard-input 7\nversion 1.0\nseed 5\nfps 60\nscene 0\nlayout touch\nbindings " +
                                engine::DefaultBindings().ToText() + "\nads complete\nstored\nplatform desktop\n";
    struct Case {
        std::string text;
        std::string reason;
    };
    const Case cases[] = {
        {"", "not a lifeguard input recording"},
        {"\x89PNG\r\n\x1a\n", "not a lifeguard input recording"},
        {"{\"scene\": 0}\n", "not a lifeguard input recording"},
        {"lifeguard-input 8\nseed 5\nfps 60\nscene 0\n", "line 1: recording format 8"},
        // Format 6: the platform.
        {"lifeguard-input 6" + header5.substr(17) + "stored\n", "header is incomplete"},
        {"lifeguard-input 6" + header5.substr(17) + "stored\nplatform windows\n", "line 10: expected 'platform'"},
        {"lifeguard-input 6" + header5.substr(17) + "stored\nplatform\n", "line 10: expected 'platform'"},
        {"lifeguard-input 6" + header5.substr(17) + "stored\nplatform iphone\n5 background now\n",
         "line 11: a bad background line"},
        {header5 + "stored\n5 background\n", "line 10: an unknown event 'background'"},  // not before format 6
        // Format 7: whether the session asked for a run ticket, and its answer.
        {header7 + "\n", "header is incomplete"},
        {header7 + "ticket maybe\n", "line 11: expected 'ticket asked' or 'ticket none'"},
        {header7 + "ticket none\n5 ticket 77\n", "line 12: a ticket that the session did not ask for"},
        {header7 + "ticket asked\n5 ticket 77\n6 ticket 78\n", "line 13: a second ticket line"},
        {header7 + "ticket asked\n5 ticket -1\n", "line 12: a bad ticket line"},
        {header7 + "ticket asked\n5 ticket\n", "line 12: a bad ticket line"},
        {"lifeguard-input 6" + header5.substr(17) + "stored\nplatform iphone\n5 ticket 77\n", "unknown event 'ticket'"},  // not before format 7
        // Format 6: the run's digest once a second.
        {"lifeguard-input 6" + header5.substr(17) + "stored\nplatform desktop\n60 state 12ab\n",
         "line 11: a bad state line"},
        {"lifeguard-input 6" + header5.substr(17) + "stored\nplatform desktop\n60 state 12ab34cd56ef78gz\n",
         "line 11: a bad state line"},
        {"lifeguard-input 6" + header5.substr(17) + "stored\nplatform desktop\n60 state\n", "line 11: a bad state line"},
        {"lifeguard-input 6" + header5.substr(17) +
             "stored\nplatform desktop\n60 state 0000000000000001\n60 state 0000000000000002\n",
         "line 12: two state lines on one frame"},
        {header5 + "stored\n60 state 0000000000000001\n", "line 10: an unknown event 'state'"},  // not before format 6
        // Format 5: the game's version, the stored values, the adverts.
        {"lifeguard-input 5\nseed 5\nfps 60\nscene 0\n", "line 2: expected 'version'"},
        {"lifeguard-input 5\nversion 1.0 beta\n", "line 2: expected 'version'"},
        {"lifeguard-input 5\nversion 1.0\nseed 5\nfps 60\nscene 0\nlayout touch\nbindings " +
             engine::DefaultBindings().ToText() + "\nads complete\n",
         "header is incomplete"},
        {header5 + "stored maxScore_=x\n", "line 9: expected 'stored'"},
        {header5 + "stored maxScore_=1,maxScore_=2\n", "line 9: expected 'stored'"},
        {header5 + "stored maxScore_=1,\n", "line 9: expected 'stored'"},
        {header5 + "stored max;Score=1\n", "line 9: expected 'stored'"},
        {header5 + "stored maxScore_=99999999999\n", "line 9: expected 'stored'"},
        {header5 + "stored\n5 ad-show\n", "line 10: a bad advert line"},
        {header5 + "stored\n5 ad-close a;b\n", "line 10: a bad advert line"},
        {header + "5 ad-show gameover\n", "unknown event 'ad-show'"},  // not before format 5
        {"lifeguard-input 3\nseed 5\nfps 60\nscene 0\nlayout keyboard\n3 key-down Z\n", "line 6: expected 'bindings'"},
        {"lifeguard-input 3\nseed 5\nfps 60\nscene 0\nlayout keyboard\nbindings banana=Escape\n", "line 6: expected 'bindings'"},
        {"lifeguard-input 3\nseed 5\nfps 60\nscene 0\nlayout keyboard\nbindings dance=Z\n", "line 6: expected 'bindings'"},
        {"lifeguard-input 0\nseed 5\nfps 60\nscene 0\n", "line 1: recording format 0"},
        {"lifeguard-input 1\nfps 60\n", "line 2: expected 'seed N'"},
        {"lifeguard-input 1\nseed 5\nfps 0\nscene 0\n", "line 3"},
        {"lifeguard-input 1\nseed 5\nfps 60\n", "header is incomplete"},
        {"lifeguard-input 1\nseed -5\nfps 60\nscene 0\n", "line 2"},
        {header + "3 key-down Banana\n", "line 5: a bad key"},
        {header + "3 jump\n", "unknown event 'jump'"},
        {header + "0 key-down Z\n", "no frame number"},
        {header + "9 key-down Z\n3 key-up Z\n", "line 6: frames out of order"},
        {header + "3 pointer-down 10\n", "a bad position"},
        {header + "3 pointer-down 10 nan\n", "a bad position"},
        {header + "3 pointer-down 1 10 20\n", "line 5: a bad position"},  // format 1 has no pointer ids
        {header2 + "3 pointer-down 10 20\n", "line 6: a bad position"},    // format 2 has them
        {header2 + "3 pointer-down 640 360\n", "line 6: a bad pointer"},
        {header2 + "3 pointer-up 11 10 20\n", "a bad pointer"},
        {header2 + "3 pointer-move -1 10 20\n", "a bad pointer"},
        {header2 + "3 pointer-move x 10 20\n", "a bad pointer"},
        {header2 + "3 pointer-move 1.5 10 20\n", "a bad pointer"},
        {header2 + "3 pointer-move\n", "a bad pointer"},
        {header2 + "3 pointer-down 1 10 20 30\n", "a bad position"},
        {header2 + "3 pointer-down 1 10 inf\n", "a bad position"},
        {"lifeguard-input 2\nseed 5\nfps 60\nscene 0\n3 key-down Z\n", "line 5: expected 'layout keyboard'"},
        {"lifeguard-input 2\nseed 5\nfps 60\nscene 0\nlayout phone\n", "line 5: expected 'layout keyboard'"},
        {"lifeguard-input 2\nseed 5\nfps 60\nscene 0\n", "header is incomplete"},
        {"lifeguard-input 4\nseed 5\nfps 60\nscene 0\nlayout touch\nbindings " + engine::DefaultBindings().ToText() +
             "\n3 key-down Z\n",
         "line 7: expected 'ads'"},
        {"lifeguard-input 4\nseed 5\nfps 60\nscene 0\nlayout touch\nbindings " + engine::DefaultBindings().ToText() + "\n",
         "header is incomplete"},
        {header + "3 axis-h 1.5\n", "a bad axis value"},
        {header + "3 text 1114112\n", "a bad character"},
        {header + "3 dt 0\n", "a bad frame time"},
        {header + "9 key-down Z\nend 5\n", "a bad end line"},
        {header + "end 5\n6 key-down Z\n", "text after the end line"},
        // No longer than a day of play, read without overflow.
        {header + "end 4294967296\n", "line 5: end 4294967296 is beyond the longest recording (one day: 5184000 frames at 60 fps)"},
        {header + "end 2147483647\n", "end 2147483647 is beyond the longest recording"},
        {header + "end 9223372036854775807\n", "end 9223372036854775807 is beyond the longest recording"},
        {header + "end 9223372036854775808\n", "a bad end line"},
        {header + "5184001 key-down Z\n", "frame 5184001 is beyond the longest recording"},
        {"lifeguard-input 1\nseed 5\nfps 1\nscene 0\n86401 dt 0.5\n", "(one day: 86400 frames at 1 fps)"},
        // No more input in a frame than a player can give; a long frame gathers more.
        {header + Repeat("7 text 97\n", 65), "line 69: more input in frame 7 than a player can give (64 events at most)"},
        {header + Repeat("7 pointer-move 5 5\n", 1000), "line 69: more input in frame 7"},
        {header + "7 dt 0.1\n" + Repeat("7 key-down Z\n", 385), "more input in frame 7 than a player can give (384 events"},
        // Bounded reading: one endless line, or a file past the verifier's cap.
        {header + std::string(70000, 'a'), "line 5: a line longer than 64 KiB"},
        {header + std::string(InputRecording::kMaxBytes, '\n'), "the recording is larger than 32 MiB"},
    };
    for (const Case& c : cases) {
        std::istringstream in(c.text);
        std::string error;
        EXPECT_FALSE(InputRecording::Read(in, error)) << c.text;
        EXPECT_NE(error.find(c.reason), std::string::npos) << "got: " << error << "\nfor: " << c.text;
    }
}

// As much input as a player can give in a frame is read: 64 events, more in a
// frame of its own longer time; the cap is the verifier's.
TEST(InputReplayTest, AFullFrameIsReadAndTheCapIsTheVerifiers) {
    const std::string header = "lifeguard-input 1\nseed 5\nfps 60\nscene 0\n";
    for (const std::string& body : {Repeat("7 text 97\n", 64) + Repeat("8 text 98\n", 64),
                                    "7 dt 0.1\n" + Repeat("7 pointer-move 5 5\n", 384),
                                    Repeat("7 text 97\n", 60) + "7 dt 1\n" + Repeat("7 text 97\n", 3000)}) {
        std::istringstream in(header + body + "end 9\n");
        std::string error;
        auto rec = InputRecording::Read(in, error);
        ASSERT_TRUE(rec) << error;
        EXPECT_TRUE(rec->complete);
    }
    EXPECT_EQ(InputRecording::kMaxBytes, app::ReplayCheck::kMaxBytes);
}

// Format 5 keeps the game's version, the stored values the run read, and its adverts.
TEST(InputReplayTest, TheVersionStoredValuesAndAdvertsComeBackAsWritten) {
    std::string text = InputRecording::HeaderText(3, 60, 1, false, {}, "skip", "2.1-rc", {{"maxScore_", 900}, {"tocaAnuncio_", -3}});
    // The text after the frame number comes back word for word, with the event name still in it.
    text += InputRecording::AdvertLine(40, "ad-show Interstitial_Android") + InputRecording::AdvertLine(100, "ad-close SKIPPED");
    text += InputRecording::EndLine(120);
    std::istringstream in(text);
    std::string error;
    auto rec = InputRecording::Read(in, error);
    ASSERT_TRUE(rec) << error;
    EXPECT_EQ(rec->version, "2.1-rc");
    EXPECT_TRUE(rec->hasStored);
    EXPECT_EQ(rec->stored, (std::vector<std::pair<std::string, int>>{{"maxScore_", 900}, {"tocaAnuncio_", -3}}));
    EXPECT_EQ(rec->adverts, (std::vector<std::pair<long, std::string>>{{40, "ad-show Interstitial_Android"},
                                                                        {100, "ad-close SKIPPED"}}));
    EXPECT_EQ(rec->ads, "skip");
    // None stored is a line of its own, and an older format has none at all.
    std::istringstream none(InputRecording::HeaderText(3, 60, 1) + "end 1\n");
    rec = InputRecording::Read(none, error);
    ASSERT_TRUE(rec) << error;
    EXPECT_TRUE(rec->hasStored);
    EXPECT_TRUE(rec->stored.empty());
    EXPECT_EQ(rec->version, InputRecording::kUnversioned);
    // Format 4 has neither line, so hasStored is false and the version empty. This keeps "nothing
    // was stored" apart from "not known".
    std::istringstream old("lifeguard-input 4\nseed 5\nfps 60\nscene 0\nlayout touch\nbindings " +
                           engine::DefaultBindings().ToText() + "\nads complete\nend 3\n");
    rec = InputRecording::Read(old, error);
    ASSERT_TRUE(rec) << error;
    EXPECT_FALSE(rec->hasStored);
    EXPECT_TRUE(rec->version.empty());
}

// Format 7 says whether the session asked for a run ticket and when its answer
// came; the time after it counts the frames of their own length as a replay does.
TEST(InputReplayTest, TheTicketsAnswerAndTheTimeAfterItComeBackAsWritten) {
    const std::string head = InputRecording::HeaderText(3, 50, 0, false, {}, "complete", "1.0", {}, "desktop",
                                                        /*ticketAsked=*/true);
    struct Case {
        std::string body;
        long frame;
        std::optional<std::uint64_t> seed;
        double secondsAfter;  // after the ticket's frame
    } cases[] = {
        {InputRecording::TicketLine(20, 9007199254740991ull) + InputRecording::EndLine(120), 20, 9007199254740991ull, 2.0},
        {InputRecording::TicketLine(20, std::nullopt) + InputRecording::EndLine(120), 20, std::nullopt, 2.0},
        {InputRecording::FrameTimeLine(10, 0.5f) + InputRecording::TicketLine(20, 4) + InputRecording::FrameTimeLine(21, 0.25f) +
             InputRecording::FrameTimeLine(70, 1.f) + InputRecording::EndLine(120),
         20, 4ull, 98 * 0.02 + 0.25 + 1.0},
        {InputRecording::EndLine(120), 0, std::nullopt, 2.4},  // none came: the whole run
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        std::istringstream in(head + c.body);
        std::string error;
        auto rec = InputRecording::Read(in, error);
        ASSERT_TRUE(rec) << error;
        EXPECT_TRUE(rec->ticketAsked);
        EXPECT_EQ(rec->ticketFrame, c.frame);
        EXPECT_EQ(rec->ticketSeed, c.seed);
        EXPECT_NEAR(rec->SecondsAfter(c.frame), c.secondsAfter, 1e-6);
    }
    std::istringstream five("lifeguard-input 5\nversion 1.0\nseed 5\nfps 60\nscene 0\nlayout touch\nbindings " +
                            engine::DefaultBindings().ToText() + "\nads complete\nstored\n30 dt 0.5\nend 60\n");
    std::string error;
    auto rec = InputRecording::Read(five, error);
    ASSERT_TRUE(rec) << error;
    EXPECT_FALSE(rec->ticketAsked);
    EXPECT_NEAR(rec->SecondsAfter(0), 59.0 / 60 + 0.5, 1e-6);
}

TEST(InputReplayTest, ARecordingOfADayIsRead) {
    // 24 * 3600 * 60 = 5184000 is the last frame accepted at 60 fps; the table of bad files above
    // has 5184001 refused.
    std::istringstream in("lifeguard-input 1\nseed 5\nfps 60\nscene 0\n5184000 key-down Z\nend 5184000\n");
    std::string error;
    auto rec = InputRecording::Read(in, error);
    ASSERT_TRUE(rec) << error;
    EXPECT_EQ(rec->frames, 5184000);
}

// A recording from before pointers had ids replays as the mouse, as it was recorded.
TEST(InputReplayTest, AFormatOneRecordingStillReplays) {
    const std::string header = "\nseed 3\nfps 60\nscene 0\n";
    const std::string body = "5 key-down Right\n20 key-up Right\n";
    const std::string v1 = "lifeguard-input 1" + header + body +
                           "30 pointer-down 123.5 400\n33 pointer-move 200 410.25\n40 pointer-up 200 410.25\nend 60\n";
    // The same run as v1: format 2 adds the layout line and the pointer id, 0, before each
    // position.
    const std::string v2 = "lifeguard-input 2" + header + "layout keyboard\n" + body +
                           "30 pointer-down 0 123.5 400\n33 pointer-move 0 200 410.25\n40 pointer-up 0 200 410.25\n"
                           "end 60\n";
    const std::string keysOnly = "lifeguard-input 2" + header + "layout keyboard\n" + body + "end 60\n";
    // ASSERT cannot be used in a lambda that returns a value, so a failed read is reported and an
    // empty recording returned, and no empty optional is dereferenced.
    auto read = [](const std::string& text) {
        std::istringstream in(text);
        std::string error;
        auto rec = InputRecording::Read(in, error);
        EXPECT_TRUE(rec) << error;
        return rec.value_or(InputRecording{});
    };
    const InputRecording old = read(v1);
    EXPECT_FALSE(old.touch);  // format 1 knew only the keyboard layout
    EXPECT_EQ(old.ads, "complete");  // nor adverts other than run to the end
    // The two key events come first, so the pointer goes down at index 2 and lifts at index 4.
    ASSERT_EQ(old.events.size(), 5u);
    EXPECT_EQ(old.events[2].event.kind, engine::InputEvent::PointerDown);
    EXPECT_EQ(old.events[2].event.pointer, 0);
    EXPECT_EQ(old.events[2].event.position, glm::vec2(123.5f, 400));
    EXPECT_EQ(old.events[4].event.position, glm::vec2(200, 410.25f));
    const auto trace = Replay(old, old.seed);
    EXPECT_EQ(trace, Replay(read(v2), 3));
    EXPECT_NE(trace, Replay(read(keysOnly), 3));  // the pointer did show in the run
}

// A run that crashed left no end line: what was written still replays.
TEST(InputReplayTest, ARecordingWithoutItsEndLineStillReplaysUpToItsLastFrame) {
    // The blank line after the header is skipped. With no end line, the frame count comes from the
    // last event, 12.
    std::istringstream in("lifeguard-input 1\nseed 5\nfps 30\nscene 1\n\n4 key-down Z\n12 key-up Z\n");
    std::string error;
    auto rec = InputRecording::Read(in, error);
    ASSERT_TRUE(rec) << error;
    EXPECT_FALSE(rec->complete);
    EXPECT_EQ(rec->frames, 12);
    EXPECT_EQ(rec->fps, 30);
}

TEST(InputReplayTest, ARecorderThatCannotWriteSaysSo) {
    Game r(1);
    std::string error;
    auto recorder = engine::InputRecorder::Open("/nonexistent-dir/run.txt", *r.e, 1, 60, 0, error);
    EXPECT_FALSE(recorder);
    EXPECT_NE(error.find("/nonexistent-dir/run.txt"), std::string::npos);
}

}  // namespace

// The keys a run was played with go with it: a replay walks with them whatever
// this player has bound, and a recording from before bindings plays with the defaults.
TEST(InputReplayTest, AReplayPlaysWithTheKeysOfTheRun) {
    engine::InputBindings rebound = engine::DefaultBindings();
    ASSERT_EQ(rebound.Bind("right", 0, Key::L), "");
    // A key is up from the frame of its key-up, so L is held in frames 5 to 34 and Right in 40 to
    // 49. At 0.05 a frame, 30 frames give 1.5 and 10 give 0.5.
    const std::string body = "5 key-down L\n35 key-up L\n40 key-down Right\n50 key-up Right\nend 60\n";
    auto read = [](const std::string& text) {
        std::istringstream in(text);
        std::string error;
        auto rec = InputRecording::Read(in, error);
        EXPECT_TRUE(rec) << error;
        return rec.value_or(InputRecording{});
    };
    const std::string header = "\nseed 3\nfps 60\nscene 0\nlayout keyboard\n";
    const InputRecording withL = read("lifeguard-input 3" + header + "bindings " + rebound.ToText() + "\n" + body);
    // Format 2 has no bindings line, so the defaults apply: L moves nothing and Right walks.
    const InputRecording old = read("lifeguard-input 2" + header + body);
    EXPECT_EQ(withL.bindings, rebound.ToText());

    Game g(3);
    engine::InputBindings mine = engine::DefaultBindings();
    ASSERT_EQ(mine.Bind("right", 0, Key::K), "");  // this player's own keys play no part
    // Set before the replay is built, so the replay finds K in place and has to put the recorded
    // keys over it.
    g.input->SetBindings(mine);
    engine::InputReplay replay(*g.e, withL);
    for (long f = 1; f <= replay.frames(); ++f) g.e->Frame(replay.NextFrameTime());
    // A trace line starts with the frame and then x, so two reads from the last line tell where
    // the walker ended.
    auto walked = [](const std::vector<std::string>& trace) {
        std::istringstream last(trace.back());
        long frame = 0;
        float x = 0;
        last >> frame >> x;
        return x;
    };
    EXPECT_EQ(walked(g.trace), walked(Replay(withL, 3)));
    EXPECT_NEAR(walked(g.trace), 1.5f, 1e-4f);  // 30 frames on L; Right is no longer a walking key
    EXPECT_NEAR(walked(Replay(old, 3)), 0.5f, 1e-4f);  // 10 frames on Right, the default
}

// Keys rebound in the middle of a run (in the pause menu, say) go into the
// recording at the frame they start in, and the replay changes them there too.
TEST(InputReplayTest, KeysReboundDuringTheRunReplayFromTheSameFrame) {
    const auto path = TempFile("rebound.txt");
    std::vector<std::string> original;
    {
        Game r(5);
        engine::ScriptedInput script(*r.e);
        // Three stretches: L before the change at frame 30, L after it, and then Right, which the
        // change takes off the axis.
        script.Press(5, Key::L).Release(25, Key::L).Press(40, Key::L).Release(60, Key::L).Press(70, Key::Right)
            .Release(80, Key::Right);
        std::string error;
        auto recorder = engine::InputRecorder::Open(path, *r.e, 5, 60, 0, error);
        ASSERT_TRUE(recorder) << error;
        for (long f = 1; f <= 90; ++f) {
            if (f == 30) {  // between the two presses of L: from now on L walks right
                engine::InputBindings b = engine::DefaultBindings();
                ASSERT_EQ(b.Bind("right", 0, Key::L), "");
                // Done between frames 29 and 30 through Input alone; the test tells the recorder
                // nothing about it.
                r.input->SetBindings(b);
            }
            r.e->Frame(1.f / 60);
        }
        ASSERT_TRUE(recorder->Finish(error)) << error;
        original = r.trace;
    }
    std::string error;
    auto rec = InputRecording::Load(path, error);
    ASSERT_TRUE(rec) << error;
    ASSERT_EQ(rec->bindingChanges.size(), 1u);
    EXPECT_EQ(rec->bindingChanges[0].first, 30);  // asked for before frame 30, in force from it
    // If the change were replayed from the first frame, the first press of L would walk too and
    // the traces would differ.
    EXPECT_EQ(Replay(*rec, rec->seed), original);
    auto x = [&](std::size_t frame) {  // where the walker was after a frame
        std::istringstream line(original[frame - 1]);
        long f = 0;
        float at = 0;
        line >> f >> at;
        return at;
    };
    EXPECT_EQ(x(25), 0.f);      // L did nothing at first
    // x(40) already holds the first step of this press, and the walk goes on through frame 59.
    EXPECT_GT(x(60), x(40));    // the second press of L did walk
    // L is up from frame 60 and Right is held from 70 to 79, so an unchanged x shows that Right
    // moved nothing.
    EXPECT_EQ(x(80), x(61));    // and Right no longer does
    std::filesystem::remove(path);
}

// A best's recording ends in the middle of the frame that set the best: an advert
// that frame shows after it (the game over's interstitial) is not held against the
// replay, but one the recording lacks at any earlier frame is.
TEST(InputReplayTest, AnAdvertAfterTheRecordingsCutIsNoMismatch) {
    // There are no advert lines, so an advert shown during the replay is one the recording lacks.
    // The last frame is 5.
    const std::string text = "lifeguard-input 5\nversion 1.0.0\nseed 3\nfps 60\nscene 0\nlayout keyboard\nbindings " +
                             engine::DefaultBindings().ToText() + "\nads complete\nstored\nend 5\n";
    // Frame 3 is well inside the recording, so the advert counts as a mismatch; frame 5 is the
    // last, so it is let pass.
    for (long showAt : {3L, 5L}) {
        SCOPED_TRACE(showAt);
        std::istringstream in(text);
        std::string error;
        auto rec = InputRecording::Read(in, error);
        ASSERT_TRUE(rec) << error;
        auto e = testing_support::MakeEngine(3);
        e->AddSubsystem<engine::Input>();
        auto& ads = e->AddSubsystem<engine::HouseAdService>(*e, engine::HouseAdMode::Complete);
        ads.AddPlacement("Inter", engine::AdFormat::Interstitial);
        ads.AddAdvert({"A", "an advert", nullptr});
        // Attached before Initialize, Load and Show, so the replay is in place for each of those
        // calls.
        engine::InputReplay replay(*e, *rec);
        ads.Initialize("game", true, {});
        ads.Load("Inter", {});
        for (long f = 1; f <= 5; ++f) {
            // The frame runs first, so Show falls after frame f has replayed its input and before
            // the next one begins.
            e->Frame(1.f / 60);
            if (f == showAt) ads.Show("Inter", {});
        }
        // AdvertMismatch is empty when the adverts agree; otherwise its text tells the difference
        // and serves as the failure message.
        EXPECT_EQ(replay.AdvertMismatch().empty(), showAt == 5) << replay.AdvertMismatch();
    }
}

// Format 6 carries the device the run played on and the moments it went out of sight.
TEST(InputReplayTest, ThePlatformAndGoingOutOfSightAreRecordedAndReadBack) {
    const std::string header = engine::InputRecording::HeaderText(9, 60, 1, true, {}, "complete", "1.0", {}, "iphone");
    EXPECT_NE(header.find("\nstored\nplatform iphone\n"), std::string::npos) << header;
    const std::string text = header + engine::InputRecording::EventLine(40, {engine::InputEvent::Background}) +
                             "end 60\n";
    EXPECT_NE(text.find("\n40 background\n"), std::string::npos);
    std::istringstream in(text);
    std::string error;
    auto rec = engine::InputRecording::Read(in, error);
    ASSERT_TRUE(rec) << error;
    EXPECT_EQ(rec->platform, "iphone");
    ASSERT_EQ(rec->events.size(), 1u);
    EXPECT_EQ(rec->events[0].frame, 40);
    EXPECT_EQ(rec->events[0].event.kind, engine::InputEvent::Background);
    // An older recording played on a desktop.
    std::istringstream old("lifeguard-input 5\nversion 1.0\nseed 5\nfps 60\nscene 0\nlayout touch\nbindings " +
                           engine::DefaultBindings().ToText() + "\nads complete\nstored\nend 5\n");
    rec = engine::InputRecording::Read(old, error);
    ASSERT_TRUE(rec) << error;
    EXPECT_EQ(rec->platform, "desktop");
}

// The digest lines come back as written, and a replay names the first second whose
// digest differs from the recording's (later ones, and seconds without a line, aside).
TEST(InputReplayTest, AReplayThatDriftsSaysFromWhichSecond) {
    std::string text = engine::InputRecording::HeaderText(9, 10, 1);
    for (long f = 10; f <= 50; f += 10) text += engine::InputRecording::StateLine(f, 0xfeed0000u + f);
    text += "end 60\n";
    EXPECT_NE(text.find("\n30 state 00000000feed001e\n"), std::string::npos) << text;
    std::istringstream in(text);
    std::string error;
    auto rec = engine::InputRecording::Read(in, error);
    ASSERT_TRUE(rec) << error;
    ASSERT_EQ(rec->states.size(), 5u);
    EXPECT_EQ(rec->states[2], (std::pair<long, std::uint64_t>{30, 0xfeed001eu}));

    struct Case {
        const char* what;
        long wrongFrom;  // frames from which the replay's digest is not the recorded one (0: never)
        long second;     // what the replay says
    };
    const Case cases[] = {{"agrees throughout", 0, 0}, {"drifts in its third second", 25, 3},
                          {"drifts on a frame with a line", 40, 4}, {"drifts after the last line", 55, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Game g(9);
        engine::InputReplay replay(*g.e, *rec);
        for (long f = 1; f <= replay.frames(); ++f) {
            g.e->Frame(replay.NextFrameTime());
            const bool wrong = c.wrongFrom > 0 && f >= c.wrongFrom;
            replay.CheckState(wrong ? 1u : 0xfeed0000u + f);
        }
        EXPECT_EQ(replay.driftSecond(), c.second);
        if (c.second == 0) EXPECT_EQ(replay.StateMismatch(), "");
        else EXPECT_NE(replay.StateMismatch().find(fmt::format("by second {} of play", c.second)), std::string::npos)
            << replay.StateMismatch();
    }
}
