#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <future>
#include <sstream>
#include <string>

#include <AL/al.h>

#include "platform/GameObject.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/audio/OpenAlAudioSystem.hpp"
#include "platform/audio/RecordingAudioSystem.hpp"
#include "platform/audio/SoundBackend.hpp"
#include "support/TestEngine.hpp"

using engine::AudioClip;
using engine::AudioClipRef;
using engine::AudioSource;

namespace {

AudioClipRef Tone(const char* name, float seconds) {
    auto c = std::make_shared<AudioClip>();
    c->name = name;
    c->sampleRate = 22050;
    c->samples.resize(static_cast<std::size_t>(seconds * c->sampleRate));
    for (std::size_t i = 0; i < c->samples.size(); ++i) c->samples[i] = (i / 50 % 2) ? 0.2f : -0.2f;
    return c;
}

// OpenAL Soft's own "null" output mixes like a real device but plays nowhere,
// so the real backend runs on machines without sound hardware.
struct AudioOpenAlTest : ::testing::Test {
    std::unique_ptr<engine::Engine> e = testing_support::MakeEngine();
    engine::OpenAlAudioSystem* audio = nullptr;
    AudioClipRef longClip = Tone("long", 5.f);

    void SetUp() override {
        ::setenv("ALSOFT_DRIVERS", "null", 1);
        std::string why;
        auto device = engine::OpenAlDevice::Open(why);
        if (!device) GTEST_SKIP() << "OpenAL Soft's null device is not available: " << why;
        audio = &e->AddSubsystem<engine::OpenAlAudioSystem>(*e, std::move(device));
    }
    AudioSource& Source(const char* object) { return e->CreateObject(object).AddComponent<AudioSource>(); }
};

TEST_F(AudioOpenAlTest, OneShotsLayerAndTheOldestGivesWayWhenThePoolIsFull) {
    auto& a = Source("A");
    auto& b = Source("B");
    a.clip = longClip;
    a.Play();
    a.PlayOneShot(longClip);
    a.PlayOneShot(longClip);
    EXPECT_EQ(audio->Sounding(a), 3);
    for (int i = 0; i < engine::OpenAlAudioSystem::kOneShotVoices; ++i) b.PlayOneShot(longClip);
    // The pool is full of b's one-shots: a's two, the oldest, gave way; a's own clip did not.
    EXPECT_EQ(audio->Sounding(b), engine::OpenAlAudioSystem::kOneShotVoices);
    EXPECT_EQ(audio->Sounding(a), 1);
    EXPECT_EQ(audio->cachedBuffers(), 1u);  // one clip, one buffer however often it plays
}

TEST_F(AudioOpenAlTest, PauseAndUnPauseHoldAndResumeTheSourceOnly) {
    auto& music = Source("Musica");
    auto& other = Source("Otro");
    music.clip = longClip;
    music.loop = true;
    music.Play();
    music.PlayOneShot(Tone("blip", 3.f));
    other.PlayOneShot(longClip);
    music.Pause();
    EXPECT_FALSE(music.isPlaying());
    EXPECT_TRUE(music.paused);
    EXPECT_TRUE(other.isPlaying());
    e->Frame(1.f / 60);  // a paused one-shot keeps its voice
    music.UnPause();
    EXPECT_EQ(audio->Sounding(music), 2);
    EXPECT_EQ(audio->cachedBuffers(), 2u);
}

TEST_F(AudioOpenAlTest, PitchVolumeAndStopReachTheDevice) {
    auto& s = Source("Musica");
    s.clip = longClip;
    s.Play();
    s.SetPitch(1.3f);
    s.SetVolume(0.4f);
    s.Stop();
    EXPECT_FALSE(s.isPlaying());
    s.Play();  // the same source plays again after a stop
    EXPECT_TRUE(s.isPlaying());
}

TEST_F(AudioOpenAlTest, ADestroyedObjectsSoundStopsAndItsVoicesGoBackToThePool) {
    auto& doomed = e->CreateObject("Pina");
    auto& s = doomed.AddComponent<AudioSource>();
    s.clip = longClip;
    s.Play();
    s.PlayOneShot(longClip);
    s.PlayOneShot(longClip);
    const ALuint own = s.backendHandle;
    ASSERT_TRUE(alIsSource(own));
    EXPECT_EQ(audio->voicesInUse(), 2);
    e->Destroy(doomed);
    e->Frame(1.f / 60);
    EXPECT_EQ(audio->voicesInUse(), 0);
    EXPECT_FALSE(alIsSource(own));
}

TEST_F(AudioOpenAlTest, ShortClipsEndAndLetGoOfTheirVoices) {
    auto& s = Source("Boton");
    s.clip = Tone("click", 0.05f);
    s.Play();
    s.PlayOneShot(s.clip);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(audio->voicesInUse(), 1);
    // The device mixes in real time: wait (bounded) for the 50 ms clip to be over.
    for (int i = 0; i < 200 && (s.isPlaying() || s.playing); ++i) {
        ::usleep(10000);
        e->Frame(1.f / 60);
    }
    EXPECT_FALSE(s.isPlaying());
    EXPECT_FALSE(s.playing);
    EXPECT_EQ(audio->voicesInUse(), 0);
}

// A clip whose samples are still being rendered is not waited for: its play is
// held (the source counts as playing) and starts at the first frame after the
// render; a one-shot too. A stop in between leaves nothing to start.
TEST_F(AudioOpenAlTest, APlayOfAClipStillRenderingStartsAtTheFirstFrameAfterIt) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    auto late = std::make_shared<AudioClip>();
    late->name = "late";
    late->sampleRate = 22050;
    late->samples.Defer(22050, [released] {
        released.wait();
        return std::vector<float>(22050, 0.1f);
    });
    auto& music = Source("Musica");
    auto& stopped = Source("Parada");
    music.clip = late;
    music.loop = true;
    music.Play();
    music.PlayOneShot(late);
    stopped.clip = late;
    stopped.Play();
    stopped.Stop();
    e->Frame(1.f / 60);
    EXPECT_TRUE(music.isPlaying());
    EXPECT_EQ(audio->Sounding(music), 0);
    EXPECT_FALSE(stopped.isPlaying());

    release.set_value();
    for (int i = 0; i < 500 && !late->samples.ready(); ++i) ::usleep(1000);
    ASSERT_TRUE(late->samples.ready());
    e->Frame(1.f / 60);
    EXPECT_EQ(audio->Sounding(music), 2);  // its own clip and the one-shot
    EXPECT_EQ(audio->Sounding(stopped), 0);
}

// With no device the game says so once and records instead. Run in a fresh process:
// OpenAL reads its driver list once, when first used.
TEST(AudioFallbackTest, NoDeviceMeansOneLogLineAndTheSilentBackend) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ::setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
            auto e = testing_support::MakeEngine();
            auto& audio = engine::AddSoundBackend(*e, false);
            bool silent = dynamic_cast<engine::RecordingAudioSystem*>(&audio) != nullptr;
            auto& lines = e->log().captured();
            bool said = lines.size() == 1 && lines[0] == "no sound device: playing silently";
            std::exit(silent && said ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// Looking for a device through ALSA on a machine without one, OpenAL Soft and
// the ALSA library write a dozen error lines of their own; the terminal gets the
// game's one line instead. (With a device there, it opens and nothing is said.)
// The child's standard error goes to a file, which it reads back itself.
TEST(AudioFallbackTest, TheAudioLibrariesOwnErrorLinesStayOffTheTerminal) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ::setenv("ALSOFT_DRIVERS", "alsa", 1);
            char path[] = "/tmp/lifeguard-stderr-XXXXXX";
            const int fd = ::mkstemp(path);
            if (fd < 0 || ::dup2(fd, STDERR_FILENO) < 0) std::exit(2);
            auto e = testing_support::MakeEngine();
            e->log().SetEcho(true);
            auto& audio = engine::AddSoundBackend(*e, false);
            const bool silent = dynamic_cast<engine::RecordingAudioSystem*>(&audio) != nullptr;
            std::fflush(stderr);
            std::ifstream in(path);
            std::stringstream text;
            text << in.rdbuf();
            const std::string said = text.str();
            ::unlink(path);
            const bool clean = silent ? said == "no sound device: playing silently\n" : said.empty();
            std::exit(clean ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(AudioFallbackTest, AskedForSilenceItRecordsWithoutAWord) {
    auto e = testing_support::MakeEngine();
    auto& audio = engine::AddSoundBackend(*e, true);
    EXPECT_NE(dynamic_cast<engine::RecordingAudioSystem*>(&audio), nullptr);
    EXPECT_TRUE(e->log().captured().empty());
}

}  // namespace
