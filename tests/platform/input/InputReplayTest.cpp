#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "platform/Behaviour.hpp"
#include "platform/GameObject.hpp"
#include "platform/input/InputRecorder.hpp"
#include "platform/input/InputReplay.hpp"
#include "platform/input/ScriptedInput.hpp"
#include "support/TestEngine.hpp"

using engine::InputRecording;
using engine::Key;

namespace {

// A small game that uses every kind of input and the random generator: it walks
// on the axes, jumps a random height on Z, goes back home on X, jumps to the
// pointer and counts typed characters. Its trace has a line per frame.
class Walker : public engine::Behaviour {
public:
    std::vector<std::string>* trace = nullptr;
    glm::vec2 position{0.f};
    float jump = 0;
    int typed = 0;

    void FrameStep() override {
        auto& in = *engine().GetSubsystem<engine::Input>();
        position += glm::vec2(in.GetAxis("Horizontal"), in.GetAxis("Vertical")) * 3.f * time().deltaTime;
        if (in.GetKeyDown(Key::Z)) jump = random().Range(1.f, 2.f);
        if (in.GetKeyDown(Key::X)) position = {0, 0};
        if (in.pointerDown() || (in.pointerHeld() && !in.pointerUp())) position = in.pointerPosition() / 100.f;
        typed += static_cast<int>(in.typed().size());
        trace->push_back(fmt::format("{} {} {} {} {} {}", time().frameCount, position.x, position.y, jump, typed,
                                     random().Range(0, 1000)));
    }
};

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

std::filesystem::path TempFile(const char* name) {
    return std::filesystem::temp_directory_path() / fmt::format("lifeguard-{}-{}", ::getpid(), name);
}

// Frame times as a window gives them: mostly 1/60, some longer.
float WindowFrameTime(long frame) { return frame == 100 ? 1.f / 30 : frame == 200 ? 0.05f : 1.f / 60; }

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
            .Press(240, Key::Z);
        std::string error;
        auto recorder = engine::InputRecorder::Open(path, *r.e, 99, 60, 0, error);
        ASSERT_TRUE(recorder) << error;
        for (long f = 1; f <= 300; ++f) r.e->Frame(WindowFrameTime(f));
        ASSERT_TRUE(recorder->Finish(error)) << error;
        original = r.trace;
    }
    std::string error;
    auto rec = InputRecording::Load(path, error);
    ASSERT_TRUE(rec) << error;
    EXPECT_TRUE(rec->complete);
    EXPECT_EQ(rec->seed, 99u);
    EXPECT_EQ(rec->frames, 300);
    EXPECT_EQ(rec->frameTimes.size(), 2u);

    EXPECT_EQ(Replay(*rec, rec->seed), original);
    // The window's own input is shut out while a replay runs.
    EXPECT_EQ(Replay(*rec, rec->seed, true), original);
    // The trace does tell runs apart: another seed jumps other heights.
    EXPECT_NE(Replay(*rec, rec->seed + 1), original);
    std::filesystem::remove(path);
}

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
    const InputEvent events[] = {
        {.kind = InputEvent::KeyDown, .key = Key::Keypad7}, {.kind = InputEvent::KeyUp, .key = Key::F11},
        {.kind = InputEvent::PointerDown, .position = {0.1f, 719.99f}},
        {.kind = InputEvent::PointerMove, .position = {-3.3e-5f, 1e7f}},
        {.kind = InputEvent::PointerUp, .position = {640, 360}}, {.kind = InputEvent::AxisH, .value = -0.123456789f},
        {.kind = InputEvent::AxisV, .value = 1.f / 3}, {.kind = InputEvent::Text, .codepoint = 0x1F3D6},
    };
    std::string text = InputRecording::HeaderText(18446744073709551615ull, 144, 3);
    for (const auto& e : events) text += InputRecording::EventLine(7, e);
    text += InputRecording::FrameTimeLine(9, 1.f / 7) + InputRecording::EndLine(9);
    std::istringstream in(text);
    std::string error;
    auto rec = InputRecording::Read(in, error);
    ASSERT_TRUE(rec) << error;
    EXPECT_EQ(rec->seed, 18446744073709551615ull);
    EXPECT_EQ(rec->fps, 144);
    EXPECT_EQ(rec->scene, 3);
    ASSERT_EQ(rec->events.size(), std::size(events));
    for (std::size_t i = 0; i < std::size(events); ++i) {
        const auto& got = rec->events[i].event;
        EXPECT_EQ(rec->events[i].frame, 7);
        EXPECT_EQ(got.kind, events[i].kind);
        EXPECT_EQ(got.key, events[i].key);
        EXPECT_EQ(got.position, events[i].position);  // bit for bit
        EXPECT_EQ(got.value, events[i].value);
        EXPECT_EQ(got.codepoint, events[i].codepoint);
    }
    ASSERT_EQ(rec->frameTimes.size(), 1u);
    EXPECT_EQ(rec->frameTimes[0].second, 1.f / 7);
}

TEST(InputReplayTest, BadOrForeignFilesAreRejectedWithTheReason) {
    const std::string header = "lifeguard-input 1\nseed 5\nfps 60\nscene 0\n";
    struct Case {
        std::string text;
        std::string reason;
    };
    const Case cases[] = {
        {"", "not a lifeguard input recording"},
        {"\x89PNG\r\n\x1a\n", "not a lifeguard input recording"},
        {"{\"scene\": 0}\n", "not a lifeguard input recording"},
        {"lifeguard-input 2\nseed 5\nfps 60\nscene 0\n", "format 2"},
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
        {header + "3 axis-h 1.5\n", "a bad axis value"},
        {header + "3 text 1114112\n", "a bad character"},
        {header + "3 dt 0\n", "a bad frame time"},
        {header + "9 key-down Z\nend 5\n", "a bad end line"},
        {header + "end 5\n6 key-down Z\n", "text after the end line"},
    };
    for (const Case& c : cases) {
        std::istringstream in(c.text);
        std::string error;
        EXPECT_FALSE(InputRecording::Read(in, error)) << c.text;
        EXPECT_NE(error.find(c.reason), std::string::npos) << "got: " << error << "\nfor: " << c.text;
    }
}

// A run that crashed left no end line: what was written still replays.
TEST(InputReplayTest, ARecordingWithoutItsEndLineStillReplaysUpToItsLastFrame) {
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
