#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include <fmt/format.h>

#include "app/ReplayCheck.hpp"
#include "content/GameVersion.hpp"
#include "platform/SettingsStore.hpp"
#include "platform/input/InputRecording.hpp"
#include "support/RunProgram.hpp"

using testing_support::RunLifeguard;
using testing_support::RunReportWithoutWallTime;

namespace {

struct Files {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("lifeguard-record-" + std::to_string(::getpid()));
    Files() { std::filesystem::create_directories(dir); }
    ~Files() { std::filesystem::remove_all(dir); }
    std::string operator()(const std::string& name) const { return (dir / name).string(); }
    std::string Read(const char* name) const {
        std::ifstream in(dir / name);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void Write(const char* name, const std::string& text) const { std::ofstream(dir / name) << text; }
    std::string Args() const { return " --data-dir " + (dir / "data").string(); }
};

// The replay takes its seed, scene, frame rate and length from the file.
TEST(RecordReplayTest, AReplayedHeadlessRunEndsAsTheRecordedOne) {
    Files f;
    auto recorded = RunLifeguard("--headless --seconds 4 --fps 30 --seed 31 --record " + f("run.txt") + f.Args());
    ASSERT_EQ(recorded.exitCode, 0) << recorded.out;
    EXPECT_EQ(f.Read("run.txt").rfind("lifeguard-input 7\nversion " + std::string(content::kGameVersion) +
                                          "\nseed 31\nfps 30\nscene 0\nlayout keyboard\nbindings left=",
                                      0),
              0u);
    EXPECT_NE(f.Read("run.txt").find("\nads complete\nstored"), std::string::npos);
    EXPECT_NE(f.Read("run.txt").find("\nplatform desktop\n"), std::string::npos);
    // Given its seed, the session asked for no run ticket.
    EXPECT_NE(f.Read("run.txt").find("\nticket none\n"), std::string::npos);
    auto replayed = RunLifeguard("--headless --replay " + f("run.txt") + f.Args());
    ASSERT_EQ(replayed.exitCode, 0) << replayed.out;
    EXPECT_EQ(RunReportWithoutWallTime(replayed), RunReportWithoutWallTime(recorded));
    EXPECT_EQ(nlohmann::json::parse(replayed.lastLine)["frames"], 120);
}

// A hand-written recording with input in it plays the same way every time; this
// one is in format 1, from before pointers had ids.
TEST(RecordReplayTest, ARecordingWithInputReplaysTheSameEveryTime) {
    Files f;
    f.Write("keys.txt",
            "lifeguard-input 1\nseed 8\nfps 60\nscene 0\n"
            "5 key-down Right\n40 key-up Right\n50 pointer-down 640 400\n52 pointer-up 640 400\n"
            "60 axis-h 0.5\n70 text 97\nend 180\n");
    auto a = RunLifeguard("--headless --replay " + f("keys.txt") + f.Args());
    auto b = RunLifeguard("--headless --replay " + f("keys.txt") + f.Args());
    ASSERT_EQ(a.exitCode, 0) << a.out;
    EXPECT_EQ(RunReportWithoutWallTime(a), RunReportWithoutWallTime(b));
    EXPECT_EQ(nlohmann::json::parse(a.lastLine)["seed"], 8);
    EXPECT_EQ(nlohmann::json::parse(a.lastLine)["frames"], 180);
}

// Adverts in a replay show and close on the same frames: the pause shows an
// interstitial, a recorded Escape closes it once it may close, another resumes.
// The recording's ads setting is the replay's.
TEST(RecordReplayTest, AdvertsShowAndCloseAsRecorded) {
    Files f;
    const std::string keys =
        "30 key-down Escape\n31 key-up Escape\n200 key-down Escape\n201 key-up Escape\n"
        "260 key-down Escape\n261 key-up Escape\nend 600\n";
    f.Write("ads.txt", engine::InputRecording::HeaderText(8, 60, 1, false, {}, "complete") + keys);
    f.Write("fail.txt", engine::InputRecording::HeaderText(8, 60, 1, false, {}, "fail-show") + keys);
    auto a = RunLifeguard("--headless --replay " + f("ads.txt") + f.Args());
    auto b = RunLifeguard("--headless --replay " + f("ads.txt") + f.Args());
    ASSERT_EQ(a.exitCode, 0) << a.out;
    EXPECT_EQ(RunReportWithoutWallTime(a), RunReportWithoutWallTime(b));
    auto line = nlohmann::json::parse(a.lastLine);
    EXPECT_EQ(line["ads"]["interstitials"], 1);
    // Paused at frame 30, closed at 200 (not by itself at 330), resumed at 260.
    EXPECT_NEAR(line["tiempoQueQueda"].get<double>(), 180.0 - (30 + 340) / 60.0, 0.1);

    auto c = RunLifeguard("--headless --replay " + f("fail.txt") + f.Args());
    ASSERT_EQ(c.exitCode, 0) << c.out;
    line = nlohmann::json::parse(c.lastLine);
    EXPECT_EQ(line["ads"]["interstitials"], 0);
    EXPECT_EQ(line["ads"]["failures"], 2);  // both pauses; the second Escape resumed at once
    EXPECT_EQ(RunLifeguard("--headless --replay " + f("ads.txt") + " --ads skip" + f.Args()).exitCode, 2);
}

// A run in the phone layout says so, and its replay is in the phone layout too:
// the last frame, joystick and buttons included, is the very same picture.
TEST(RecordReplayTest, ThePhoneLayoutIsRecordedAndReplayed) {
    Files f;
    const std::string run = "--headless --scene 1 --seconds 1 --seed 5";
    auto recorded = RunLifeguard(run + " --touch --record " + f("touch.txt") + " --screenshot " + f("a.png") + f.Args());
    ASSERT_EQ(recorded.exitCode, 0) << recorded.out;
    EXPECT_NE(f.Read("touch.txt").find("\nlayout touch\n"), std::string::npos);
    auto replayed = RunLifeguard("--headless --replay " + f("touch.txt") + " --screenshot " + f("b.png") + f.Args());
    ASSERT_EQ(replayed.exitCode, 0) << replayed.out;
    auto keyboard = RunLifeguard(run + " --screenshot " + f("c.png") + f.Args());
    ASSERT_EQ(keyboard.exitCode, 0) << keyboard.out;
    EXPECT_EQ(f.Read("a.png"), f.Read("b.png"));
    EXPECT_NE(f.Read("a.png"), f.Read("c.png"));  // the layout does show
}

TEST(RecordReplayTest, BadFilesAndConflictingOptionsExitWithTwo) {
    Files f;
    f.Write("foreign.txt", "P6\n640 480\n255\n");
    f.Write("newer.txt", "lifeguard-input 9\nseed 1\nfps 60\nscene 0\nend 1\n");
    f.Write("good.txt", "lifeguard-input 1\nseed 1\nfps 60\nscene 0\nend 1\n");
    f.Write("pointer.txt", "lifeguard-input 2\nseed 1\nfps 60\nscene 0\nlayout touch\n5 pointer-down 42 10 10\nend 9\n");
    const std::string cases[] = {
        "--headless --replay " + f("foreign.txt"),
        "--headless --replay " + f("newer.txt"),
        "--headless --replay " + f("missing.txt"),
        "--headless --replay " + f("pointer.txt"),
        "--headless --touch --replay " + f("good.txt"),     // the layout comes from the file
        "--headless --autoplay --replay " + f("good.txt"),  // the bot would add its own keys
        "--headless --replay " + f("good.txt") + " --seed 4",
        "--headless --replay " + f("good.txt") + " --record " + f("again.txt"),
        "--headless --record /nonexistent-dir/run.txt",
        "--render-sound no-such-sound " + f("x.wav"),
        "--render-sound click",
    };
    for (const auto& args : cases) EXPECT_EQ(RunLifeguard(args + f.Args()).exitCode, 2) << args;
}

TEST(RecordReplayTest, RenderSoundWritesAWaveFile) {
    Files f;
    auto r = RunLifeguard("--render-sound pickup " + f("pickup.wav") + f.Args());
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(f.Read("pickup.wav").substr(0, 4), "RIFF");
}

}  // namespace

// Format 5: the replay starts from the stored values the run read (here none:
// a new player) whatever this device holds, and leaves the device's own alone.
TEST(RecordReplayTest, AReplayStartsFromTheRecordedStoreAndLeavesTheDevicesAlone) {
    Files f;
    const std::string played = " --data-dir " + f("played");
    auto run = RunLifeguard("--headless --autoplay --scene 1 --seconds 300 --seed 11" + played);
    ASSERT_EQ(run.exitCode, 0);
    const auto ran = nlohmann::json::parse(run.lastLine);
    ASSERT_TRUE(ran["ended"].get<bool>());
    const std::string best = f("played") + "/best-run.lifeguard-input";
    // This device already holds a higher record, which would hide the replay's.
    ASSERT_EQ(RunLifeguard("--headless --autoplay --scene 1 --seconds 300 --seed 12 --data-dir " + f("other")).exitCode, 0);
    auto before = nlohmann::json::parse(RunLifeguard("--headless --scene 1 --seconds 0.1" + std::string(" --data-dir ") + f("other")).lastLine);
    auto replay = RunLifeguard("--headless --replay " + best + " --data-dir " + f("other"));
    ASSERT_EQ(replay.exitCode, 0) << replay.out;
    const auto replayed = nlohmann::json::parse(replay.lastLine);
    EXPECT_EQ(replayed["score"], ran["maxScore"]);
    EXPECT_EQ(replayed["maxScore"], ran["maxScore"]);  // a new record, as when it was played
    auto after = nlohmann::json::parse(RunLifeguard("--headless --scene 1 --seconds 0.1 --data-dir " + f("other")).lastLine);
    EXPECT_EQ(after["maxScore"], before["maxScore"]);
}

// The phone's helicopter button is H on the screen: a tap is recorded as any
// pointer is, calls the same launch on the same step as an H press, and a
// second one while the helicopter is out is refused as a second H is.
TEST(RecordReplayTest, ThePhonesHelicopterButtonIsTheHKey) {
    Files f;
    const std::string cabecera = engine::InputRecording::HeaderText(4, 60, 1, /*touch=*/true);
    auto tap = [](int frame) {
        return std::to_string(frame) + " pointer-down 1 1216 196\n" + std::to_string(frame + 1) + " pointer-up 1 1216 196\n";
    };
    auto tecla = [](int frame) {
        return std::to_string(frame + 1) + " key-down H\n" + std::to_string(frame + 2) + " key-up H\n";
    };
    f.Write("boton.txt", cabecera + tap(60) + tap(240) + "end 600\n");
    f.Write("tecla.txt", cabecera + tecla(60) + tecla(240) + "end 600\n");
    f.Write("solo.txt", cabecera + tap(60) + "end 600\n");
    auto boton = RunLifeguard("--headless --replay " + f("boton.txt") + f.Args());
    auto teclaH = RunLifeguard("--headless --replay " + f("tecla.txt") + f.Args());
    auto solo = RunLifeguard("--headless --replay " + f("solo.txt") + f.Args());
    ASSERT_EQ(boton.exitCode, 0) << boton.out;
    ASSERT_EQ(teclaH.exitCode, 0) << teclaH.out;
    const auto linea = RunReportWithoutWallTime(boton);
    EXPECT_EQ(linea["helicopter_flights"], 1);
    EXPECT_EQ(linea, RunReportWithoutWallTime(teclaH));
    EXPECT_EQ(linea, RunReportWithoutWallTime(solo));  // the second tap, while it was out, did nothing
}

// Taps are tested against the layout drawn at the UI size, so the size goes
// into the recording's stored values and its replay lays out the same: a tap
// where the pause button is drawn at 150% pauses the run (its clock stops),
// and the same tap at 100% (where the button is smaller) does nothing.
TEST(RecordReplayTest, TheUISizeIsRecordedAndTapsReplayOnTheSameLayout) {
    Files f;
    const std::string taps = "60 pointer-down 1 1180 100\n61 pointer-up 1 1180 100\nend 300\n";
    auto cabecera = [](std::vector<std::pair<std::string, int>> stored) {
        return engine::InputRecording::HeaderText(4, 60, 1, /*touch=*/true, {}, "complete", "unversioned", stored);
    };
    f.Write("150.txt", cabecera({{"opciones.tamanoUI", 150}}) + taps);
    f.Write("100.txt", cabecera({}) + taps);
    auto grande = RunLifeguard("--headless --replay " + f("150.txt") + f.Args());
    auto normal = RunLifeguard("--headless --replay " + f("100.txt") + f.Args());
    ASSERT_EQ(grande.exitCode, 0) << grande.out;
    ASSERT_EQ(normal.exitCode, 0) << normal.out;
    const double reloj150 = RunReportWithoutWallTime(grande)["tiempoQueQueda"];
    const double reloj100 = RunReportWithoutWallTime(normal)["tiempoQueQueda"];
    EXPECT_GT(reloj150, reloj100 + 3.0) << "paused at 150% for the last 4 s, not at 100%";

    // A size from the command line is not stored on the device, yet it is recorded;
    // so is one chosen in OPTIONS before.
    struct Case {
        const char* args;
        int stored;  // opciones.tamanoUI on the device, 0: none
        const char* recorded;
    } cases[] = {{"--ui-size 150", 0, "opciones.tamanoUI=150"},
                 {"--ui-size 100", 125, "opciones.tamanoUI=100"},
                 {"", 125, "opciones.tamanoUI=125"}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const std::string data = (f.dir / ("data" + std::to_string(++n))).string();
        if (c.stored) {
            std::filesystem::create_directories(data);
            engine::SqliteSettings(std::filesystem::path(data) / "settings.db").SetInt("opciones.tamanoUI", c.stored);
        }
        const std::string record = f("ui" + std::to_string(n) + ".txt");
        auto recorded = RunLifeguard(std::string("--headless --scene 1 --seconds 1 --seed 4 --touch ") + c.args +
                                     " --record " + record + " --data-dir " + data);
        ASSERT_EQ(recorded.exitCode, 0) << recorded.out;
        std::ifstream in(record);
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        EXPECT_NE(text.find(c.recorded), std::string::npos) << text;
        auto replayed = RunLifeguard("--headless --replay " + record + " --data-dir " + data);
        ASSERT_EQ(replayed.exitCode, 0) << replayed.out;
        EXPECT_EQ(RunReportWithoutWallTime(replayed), RunReportWithoutWallTime(recorded));
    }
    EXPECT_EQ(RunLifeguard("--headless --ui-size 130").exitCode, 2);
}

// The device the run played on goes into the recording and comes back with its
// replay; a touch screen takes the phone layout unless OPTIONS stored a layout.
TEST(RecordReplayTest, ThePlatformAndATouchScreensLayoutAreRecorded) {
    struct Case {
        const char* args;
        int storedLayout;  // opciones.tactil, -1: none stored
        const char* platform;
        const char* layout;
    } cases[] = {
        {"--platform iphone --touch-screen", -1, "iphone", "touch"},
        {"--platform android --touch-screen", 0, "android", "keyboard"},  // the stored layout wins
        {"--touch-screen", 1, "desktop", "touch"},
        {"", -1, "desktop", "keyboard"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        Files f;
        const std::string data = (f.dir / ("data" + std::to_string(++n))).string();
        if (c.storedLayout >= 0) {
            std::filesystem::create_directories(data);
            engine::SqliteSettings(std::filesystem::path(data) / "settings.db").SetInt("opciones.tactil", c.storedLayout);
        }
        const std::string record = f("run" + std::to_string(n) + ".txt");
        auto recorded = RunLifeguard(std::string("--headless --scene 1 --seconds 1 --seed 4 ") + c.args +
                                     " --record " + record + " --data-dir " + data);
        ASSERT_EQ(recorded.exitCode, 0) << recorded.out;
        std::ifstream in(record);
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        EXPECT_NE(text.find(std::string("\nplatform ") + c.platform + "\n"), std::string::npos) << text;
        EXPECT_NE(text.find(std::string("\nlayout ") + c.layout + "\n"), std::string::npos) << text;
        auto replayed = RunLifeguard("--headless --replay " + record + " --data-dir " + data);
        ASSERT_EQ(replayed.exitCode, 0) << replayed.out;
        EXPECT_EQ(RunReportWithoutWallTime(replayed), RunReportWithoutWallTime(recorded));
    }
    EXPECT_EQ(RunLifeguard("--headless --platform windows").exitCode, 2);
}

// A run carries its digest once a second; a replay of an edited run says from which
// second on it left the recorded one, on the terminal, in its line, and in the
// checker's verdict. The untouched recording replays with no such word.
TEST(RecordReplayTest, AnEditedRecordingSaysFromWhichSecondItDrifts) {
    Files f;
    auto recorded = RunLifeguard("--headless --scene 1 --seconds 40 --seed 5 --autoplay --record " + f("run.txt") + f.Args());
    ASSERT_EQ(recorded.exitCode, 0) << recorded.out;
    const std::string text = f.Read("run.txt");
    EXPECT_NE(text.find("\n60 state "), std::string::npos);
    EXPECT_NE(text.find("\n2400 state "), std::string::npos);
    EXPECT_EQ(text.find("\n61 state "), std::string::npos);
    // The bot's first throw after 20 s, made another key.
    std::istringstream lines(text);
    std::string edited, line;
    long editedFrame = 0;
    while (std::getline(lines, line)) {
        long frame = 0;
        char kind[16] = {};
        if (!editedFrame && std::sscanf(line.c_str(), "%ld key-down %15s", &frame, kind) == 2 && frame > 1200 &&
            std::string(kind) == "X") {
            editedFrame = frame;
            line = std::to_string(frame) + " key-down Down";
        }
        edited += line + "\n";
    }
    ASSERT_GT(editedFrame, 0) << "no throw after 20 s to edit";
    f.Write("edited.txt", edited);

    auto same = testing_support::RunShell("\"$G\" --headless --replay " + f("run.txt") + f.Args());
    EXPECT_EQ(same.text.find("left the recorded run"), std::string::npos) << same.text;
    auto drifted = testing_support::RunShell("\"$G\" --headless --replay " + f("edited.txt") + f.Args());
    const long second = (editedFrame + 59) / 60;  // the first state line at or after the edit
    EXPECT_NE(drifted.text.find(fmt::format("left the recorded run by second {} of play", second)), std::string::npos)
        << "edited frame " << editedFrame << ": " << drifted.text;
    auto replayed = RunLifeguard("--headless --replay " + f("edited.txt") + f.Args());
    EXPECT_EQ(nlohmann::json::parse(replayed.lastLine).value("state_differs_from_s", 0L), second);

    // The checker's verdict carries it, for the service's refusal (ProvedScores tests that).
    std::istringstream proof(edited);
    const auto verdict = app::ReplayCheck::Check(proof);
    EXPECT_EQ(verdict.value("drift_s", 0L), second) << verdict.dump();
    std::istringstream untouched(text);
    const auto honest = app::ReplayCheck::Check(untouched);
    EXPECT_FALSE(honest.contains("drift_s") || honest.contains("error")) << honest.dump();
}
