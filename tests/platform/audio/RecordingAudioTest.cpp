/*
 * Plays clips through the recording backend and checks, against simulated time, which sounds are
 * on and which events were logged. A test builds a Sound, which holds a fresh engine with the
 * backend and three clips of known length, then drives an AudioSource and advances frames; the
 * test without a sound subsystem builds a bare engine instead. Clips run out as frames advance, so
 * a count of sounds depends on the time run before it.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/GameObject.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/audio/RecordingAudioSystem.hpp"
#include "support/TestEngine.hpp"

using engine::AudioClip;
using engine::AudioClipRef;
using engine::AudioSource;
using engine::SoundEvent;

namespace {

constexpr float kDt = 1.f / 60.f;

// At 1000 samples a second the sample count is the length in milliseconds: 0.5 s makes 500
// samples.
AudioClipRef Clip(const char* name, float seconds) {
    auto c = std::make_shared<AudioClip>();
    c->name = name;
    c->sampleRate = 1000;
    c->samples.assign(static_cast<std::size_t>(seconds * 1000), 0.f);
    return c;
}

// Members are initialised in the order they are declared, so e must stay above audio, whose
// initialiser adds the backend to *e.
struct Sound {
    std::unique_ptr<engine::Engine> e = testing_support::MakeEngine();
    engine::RecordingAudioSystem& audio = e->AddSubsystem<engine::RecordingAudioSystem>(*e);
    AudioClipRef half = Clip("half", 0.5f), second = Clip("second", 1.f), music = Clip("music", 2.f);

    AudioSource& Source(const char* object) { return e->CreateObject(object).AddComponent<AudioSource>(); }
    void Run(double seconds) { testing_support::RunFor(*e, seconds, kDt); }
    std::vector<SoundEvent> Events(SoundEvent::Kind kind) const {
        std::vector<SoundEvent> out;
        for (const auto& ev : audio.events())
            if (ev.kind == kind) out.push_back(ev);
        return out;
    }
};

TEST(AudioRecordingTest, OneShotsLayerOverEachOtherAndTheOwnClipAndEndOnTheirOwn) {
    Sound s;
    AudioSource& src = s.Source("Jugador");
    src.clip = s.music;
    src.Play();
    src.PlayOneShot(s.half);
    s.Run(0.2);
    src.PlayOneShot(s.second, 0.5f);
    src.PlayOneShot(s.half);
    EXPECT_EQ(s.audio.Sounding(src), 4);  // nothing was cut

    s.Run(0.4);  // the first one-shot is over (0.6 s in), the others go on
    EXPECT_EQ(s.audio.Sounding(src), 3);
    s.Run(0.5);  // 1.1 s: the second half ended too
    EXPECT_EQ(s.audio.Sounding(src), 2);
    s.Run(1.0);  // 2.1 s: the music (not looping) and the long one-shot are over
    EXPECT_EQ(s.audio.Sounding(src), 0);
    EXPECT_FALSE(src.isPlaying());
    EXPECT_FALSE(src.playing);

    auto shots = s.Events(SoundEvent::PlayOneShot);
    ASSERT_EQ(shots.size(), 3u);
    EXPECT_EQ(shots[1].clip, "second");
    EXPECT_FLOAT_EQ(shots[1].value, 0.5f);
    EXPECT_EQ(shots[1].object, "Jugador");
    EXPECT_NEAR(shots[1].time, 0.2, 1e-3);
}

TEST(AudioRecordingTest, PlayRestartsTheOwnClipAndALoopNeverEnds) {
    Sound s;
    AudioSource& src = s.Source("Musica");
    src.clip = s.second;
    src.loop = true;
    src.Play();
    s.Run(2.5);
    EXPECT_TRUE(src.isPlaying());
    // 2.5 s through a 1 s clip is two whole passes and half of a third, so the playhead wraps to
    // 0.5. The tolerance is a little over one frame.
    EXPECT_NEAR(src.playhead, 0.5, 0.02);
    src.Play();
    EXPECT_EQ(src.playhead, 0);
    EXPECT_EQ(s.audio.Sounding(src), 1);  // restarted, not doubled
    // Clearing loop acts on a clip already playing: it ends at 1 s, inside the 1.05 s run.
    src.loop = false;
    s.Run(1.05);
    EXPECT_FALSE(src.isPlaying());
}

TEST(AudioRecordingTest, PauseHoldsEverySoundWhereItIsAndUnPauseGoesOn) {
    Sound s;
    AudioSource& src = s.Source("Musica");
    src.clip = s.music;
    src.Play();
    src.PlayOneShot(s.second);
    s.Run(0.5);
    src.Pause();
    EXPECT_FALSE(src.isPlaying());
    EXPECT_TRUE(src.paused);
    const double held = src.playhead;
    s.Run(3.0);  // longer than any clip
    EXPECT_EQ(src.playhead, held);
    // Paused sounds do not count as sounding, yet they are kept: UnPause brings both back.
    EXPECT_EQ(s.audio.Sounding(src), 0);

    src.UnPause();
    EXPECT_TRUE(src.isPlaying());
    EXPECT_FALSE(src.paused);
    EXPECT_EQ(s.audio.Sounding(src), 2);
    s.Run(0.45);  // the one-shot had 0.5 s left
    // Both sounds stand at 0.95 s here; the next 0.1 s carries the 1 s one-shot past its end.
    EXPECT_EQ(s.audio.Sounding(src), 2);
    s.Run(0.1);
    EXPECT_EQ(s.audio.Sounding(src), 1);
    EXPECT_NEAR(src.playhead, 1.05, 0.02);

    std::vector<SoundEvent::Kind> kinds;
    // The one-shot ran out above, yet the expected list has no Stop: a sound that ends by itself
    // logs nothing.
    for (auto& ev : s.audio.events()) kinds.push_back(ev.kind);
    EXPECT_EQ(kinds, (std::vector<SoundEvent::Kind>{SoundEvent::Play, SoundEvent::PlayOneShot, SoundEvent::Pause,
                                                    SoundEvent::UnPause}));
}

TEST(AudioRecordingTest, StopEndsTheOwnClipAndTheOneShots) {
    Sound s;
    AudioSource& src = s.Source("Jugador");
    src.clip = s.music;
    src.Play();
    src.PlayOneShot(s.second);
    src.Stop();
    EXPECT_EQ(s.audio.Sounding(src), 0);
    EXPECT_FALSE(src.playing);
    // One call ended two sounds but logged one event, which stands for the call and not for each
    // sound.
    EXPECT_EQ(s.Events(SoundEvent::Stop).size(), 1u);
}

// Nothing is played here: changes are logged on a silent source too, under the name of its current
// clip.
TEST(AudioRecordingTest, PitchAndVolumeChangesAreRecordedClampedAndOnlyWhenTheyChange) {
    Sound s;
    AudioSource& src = s.Source("Musica");
    src.clip = s.music;
    src.SetPitch(1.3f);
    src.SetPitch(1.3f);   // the clock sets it every frame; only the change counts
    src.SetVolume(0.4f);
    src.SetVolume(7.f);   // at most full volume
    src.SetPitch(-1.f);   // no playing backwards
    auto pitches = s.Events(SoundEvent::Pitch);
    auto volumes = s.Events(SoundEvent::Volume);
    ASSERT_EQ(pitches.size(), 2u);
    EXPECT_FLOAT_EQ(pitches[0].value, 1.3f);
    EXPECT_GT(pitches[1].value, 0.f);
    ASSERT_EQ(volumes.size(), 2u);
    EXPECT_FLOAT_EQ(volumes[0].value, 0.4f);
    EXPECT_FLOAT_EQ(volumes[1].value, 1.f);
    EXPECT_EQ(volumes[0].clip, "music");
}

// A clip lasts its length divided by the pitch: 1 s takes 0.5 s at pitch 2 and 2 s at pitch 0.5.
// The checks at 0.45, 0.55, 1.95 and 2.05 s fall just before and just after each end.
TEST(AudioRecordingTest, PitchChangesHowLongAClipSounds) {
    Sound s;
    AudioSource& fast = s.Source("Rapido");
    AudioSource& slow = s.Source("Lento");
    fast.SetPitch(2.f);
    slow.SetPitch(0.5f);
    fast.PlayOneShot(s.second);
    slow.PlayOneShot(s.second);
    s.Run(0.45);
    EXPECT_TRUE(fast.isPlaying());
    s.Run(0.1);
    EXPECT_FALSE(fast.isPlaying());
    s.Run(1.4);  // 1.95 s
    EXPECT_TRUE(slow.isPlaying());
    s.Run(0.1);
    EXPECT_FALSE(slow.isPlaying());
}

TEST(AudioRecordingTest, ADestroyedSourceFallsSilentAndTheRecordSaysSo) {
    Sound s;
    AudioSource& keep = s.Source("Musica");
    keep.clip = s.music;
    keep.loop = true;
    keep.Play();
    auto& gone = s.e->CreateObject("Pina");
    auto& src = gone.AddComponent<AudioSource>();
    src.PlayOneShot(s.second);
    src.PlayOneShot(s.second);
    s.e->Destroy(gone);
    s.e->Frame(kDt);
    EXPECT_EQ(s.audio.Sounding(), 1);  // only the music is left
    auto stops = s.Events(SoundEvent::Stop);
    // Two one-shots were cut, but the source logs a single Stop.
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0].object, "Pina");
}

TEST(AudioRecordingTest, ASceneChangeSilencesTheOldScene) {
    Sound s;
    AudioSource* music = nullptr;
    s.e->scenes().Add(0, "A", [&](engine::Engine& e) {
        music = &e.CreateObject("Musica").AddComponent<AudioSource>();
        music->clip = s.music;
        music->loop = true;
    });
    s.e->scenes().Add(1, "B", [](engine::Engine& e) { e.CreateObject("Nada"); });
    // Runs the builder of scene 0 at once, which sets music; otherwise the Play below would go
    // through a null pointer.
    s.e->LoadSceneNow(0);
    music->Play();
    s.e->LoadScene(1);
    s.e->Frame(kDt);
    EXPECT_EQ(s.audio.Sounding(), 0);
}

TEST(AudioRecordingTest, PlayOnCreateStartsWithTheFirstFrameOnceTheObjectIsOn) {
    Sound s;
    s.e->templates().Add("Radio", [&](engine::GameObject& root) {
        auto& a = root.AddComponent<AudioSource>();
        a.clip = s.music;  // set after the component was attached, as templates do
        a.playOnCreate = true;
    });
    s.e->templates().Add("Mudo", [&](engine::GameObject& root) { root.AddComponent<AudioSource>().clip = s.music; });
    auto* on = s.e->Instantiate("Radio", {0, 0, 0});
    auto* off = s.e->Instantiate("Radio", {0, 0, 0});
    auto* mute = s.e->Instantiate("Mudo", {0, 0, 0});
    // Switched off before its first frame, so its playOnCreate has to wait until the object is on
    // again.
    off->SetActive(false);
    s.e->Frame(kDt);
    EXPECT_TRUE(on->GetComponent<AudioSource>()->isPlaying());
    EXPECT_FALSE(off->GetComponent<AudioSource>()->isPlaying());
    EXPECT_FALSE(mute->GetComponent<AudioSource>()->isPlaying());
    off->SetActive(true);
    s.e->Frame(kDt);
    EXPECT_TRUE(off->GetComponent<AudioSource>()->isPlaying());
    // One more second stays inside the 2 s clip, so a third Play event could only come from an
    // unwanted restart.
    s.Run(1.0);
    EXPECT_EQ(s.Events(SoundEvent::Play).size(), 2u);  // once each, not every frame
}

// Without a backend the play calls leave the state flags false, while pitch and volume are kept by
// the source and read back as set.
TEST(AudioRecordingTest, WithoutASoundSubsystemSourcesStaySilentButKeepTheirSettings) {
    auto e = testing_support::MakeEngine();
    auto& src = e->CreateObject("Solo").AddComponent<AudioSource>();
    src.clip = Clip("c", 1.f);
    src.Play();
    src.PlayOneShot(src.clip);
    src.Pause();
    src.SetPitch(1.15f);
    src.SetVolume(0.5f);
    testing_support::RunFor(*e, 0.1);
    EXPECT_FALSE(src.isPlaying());
    EXPECT_FALSE(src.playing);
    EXPECT_FALSE(src.paused);
    EXPECT_FLOAT_EQ(src.pitch(), 1.15f);
    EXPECT_FLOAT_EQ(src.volume(), 0.5f);
}

}  // namespace

namespace {

// A long run keeps the latest events only: the history is bounded, its newest last.
TEST(RecordingAudioHistoryTest, KeepsTheLatestEventsOnly) {
    Sound s;
    AudioSource& src = s.Source("src");
    const std::size_t cap = engine::AudioSystem::kEventHistory;
    // Writes three times what the history holds. Each value differs from the one before, so each
    // call logs an event, and none goes above 1, where clamping would make them equal.
    for (std::size_t i = 0; i < 3 * cap; ++i) {
        src.SetVolume(static_cast<float>(i) / static_cast<float>(3 * cap));
        s.e->Frame(kDt);
    }
    ASSERT_EQ(s.audio.events().size(), cap);
    EXPECT_EQ(s.audio.events().back().value, static_cast<float>(3 * cap - 1) / static_cast<float>(3 * cap));
    // The survivors are i = 2 * cap to 3 * cap - 1. Both checks repeat the loop's own division, so
    // exact equality holds.
    EXPECT_EQ(s.audio.events().front().value, static_cast<float>(2 * cap) / static_cast<float>(3 * cap));
}

}  // namespace
