#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "content/audio/SoundCatalog.hpp"
#include "content/audio/Sounds.hpp"
#include "content/audio/Synth.hpp"
#include "support/SoundChecks.hpp"

namespace {

bool IsMusic(std::string_view name) { return name.starts_with("music_") || name == "game_over"; }

TEST(AudioSoundsTest, EveryNamedSoundIsAudibleCleanAndOfASensibleLength) {
    ASSERT_EQ(content::SoundNames().size(), 13u);
    for (auto name : content::SoundNames()) {
        SCOPED_TRACE(std::string(name));
        auto clip = content::Sound(name);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->name, name);
        EXPECT_EQ(clip->sampleRate, 44100);
        testing_support::ExpectAudibleAndClean(*clip);
        if (IsMusic(name))
            EXPECT_GE(clip->length(), 4.f);
        else
            EXPECT_LE(clip->length(), 1.f);  // effects are short
        EXPECT_EQ(content::Sound(name), clip);  // made once
    }
    EXPECT_EQ(content::Sound("no-such-sound"), nullptr);
}

// Going from the last sample back to the first is no bigger a step than the music
// itself takes, so the loop has no click.
TEST(AudioSoundsTest, TheMusicLoopsWithoutASeam) {
    for (const char* name : {"music_title", "music_run"}) {
        SCOPED_TRACE(name);
        const auto& s = content::Sound(name)->samples;
        float largestStep = 0;
        for (std::size_t i = 1; i < s.size(); ++i) largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
        EXPECT_LE(std::abs(s.front() - s.back()), largestStep * 0.5f);
    }
}

TEST(AudioSynthTest, NoteNamesGiveEqualTemperedPitches) {
    using content::synth::Hz;
    EXPECT_FLOAT_EQ(Hz("A4"), 440.f);
    EXPECT_NEAR(Hz("C4"), 261.63f, 0.01f);
    EXPECT_NEAR(Hz("C#5"), 554.37f, 0.01f);
    EXPECT_FLOAT_EQ(Hz("Bb3"), Hz("A#3"));
    EXPECT_NEAR(Hz("E2"), 82.41f, 0.01f);
    for (const char* bad : {"", "H4", "A", "Cx4", "C#"}) EXPECT_THROW(Hz(bad), std::invalid_argument) << bad;
}

// A sine mixed into a track is at its pitch: its zero crossings come at the right rate.
TEST(AudioSynthTest, ATonePlaysAtItsPitchAndStaysInsideTheTrack) {
    using namespace content::synth;
    Track t(0.5f, 8000);
    t.Add({.wave = Wave::Sine, .from = 200, .to = 200, .held = 0.3f,
           .envelope = {.attack = 0.01f, .decay = 0.f, .sustain = 1.f, .release = 0.05f}, .volume = 0.5f}, 0.1f);
    t.Add({.wave = Wave::Noise, .held = 1.f, .envelope = {}}, 0.45f);  // runs past the end: cut, not wrapped
    auto clip = t.Finish("t", 0.5f);
    const auto& s = clip->samples;
    ASSERT_EQ(s.size(), 4000u);
    for (int i = 0; i < 800; ++i) EXPECT_EQ(s[i], 0.f) << i;  // silent before 0.1 s
    int crossings = 0;
    for (int i = 1000; i < 2600; ++i) crossings += (s[i - 1] < 0) != (s[i] < 0);
    EXPECT_NEAR(crossings, 2 * 200 * 0.2, 2);  // 0.2 s of 200 Hz
}

}  // namespace

namespace {

// Making a clip renders nothing: its length is known at once, its samples are
// made when first read, once, the same whether a worker or the reader makes them.
TEST(AudioSynthTest, AClipIsRenderedWhenFirstReadOnceAndTheSameAheadOrOnDemand) {
    using namespace content::synth;
    auto make = [] {
        Track t(0.25f, 8000);
        t.Add({.wave = Wave::Noise, .held = 0.1f, .envelope = {}}, 0.02f);
        t.Add({.wave = Wave::Square, .from = 300, .to = 500, .held = 0.2f, .envelope = {}, .vibratoHz = 5, .vibratoSemitones = 0.3f,
               .lowpassFrom = 2000, .lowpassTo = 800}, 0.2f, true);
        return t.Finish("t", 0.5f);
    };
    auto onDemand = make();
    auto ahead = make();
    EXPECT_FALSE(onDemand->samples.ready());
    EXPECT_FLOAT_EQ(onDemand->length(), 0.25f);
    ahead->samples.RenderAhead();
    const std::vector<float>& a = ahead->samples.get();  // waits for the worker, or renders here
    const std::vector<float>& b = onDemand->samples.get();
    EXPECT_TRUE(onDemand->samples.ready());
    ASSERT_EQ(b.size(), 2000u);
    EXPECT_EQ(a, b);
    EXPECT_EQ(&onDemand->samples.get(), &b);  // rendered once
    EXPECT_GT(*std::max_element(b.begin(), b.end()), 0.4f);
}

}  // namespace

// --render-sound offers every sound the game can play: each under a name of its own.
TEST(SoundCatalogTest, EverySoundIsListedOnceByItsName) {
    const auto catalog = content::SoundCatalog();
    std::set<std::string> names;
    for (const auto& clip : catalog) {
        EXPECT_FALSE(clip->name.empty());
        EXPECT_TRUE(names.insert(clip->name).second) << clip->name << " twice";
        testing_support::ExpectAudibleAndClean(*clip);  // the player's, the swimmers', the monster's too
    }
    for (const char* some : {"click", "music_run", "mordisco", "ole"}) EXPECT_TRUE(names.count(some)) << some;
    EXPECT_GT(names.size(), content::SoundNames().size());  // more than the shared effects and music
}
