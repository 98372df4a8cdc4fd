/*
 * Checks that one music manager rules at a time and that its methods act on the right sound
 * source. The fixture loads a scene holding two managers and runs a frame, after which only the
 * first is left. Tests then call the manager directly or by method name, and read the result from
 * the recorded sound events or from the sources' own playhead and playing state. Time passes only
 * when a test runs frames, so a check straight after a call sees its immediate effect.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "flow/MusicManager.hpp"
#include "platform/audio/RecordingAudioSystem.hpp"
#include "support/TestEngine.hpp"

using engine::AudioSource;
using engine::SoundEvent;

namespace {

constexpr float kDt = 1.f / 60.f;

// The samples are all zero, since the tests look at length and never at content. The product of
// seconds and sample rate is cut down to a whole number of samples.
engine::AudioClipRef Clip(std::string name, float seconds) {
    auto c = std::make_shared<engine::AudioClip>();
    c->name = std::move(name);
    c->samples.assign(static_cast<std::size_t>(seconds * c->sampleRate), 0.f);
    return c;
}

// The source sits on an object of its own below the parent, so it leaves together with the
// manager's object. The musica flag decides two things at once: music loops and starts by itself,
// the other sounds play once and wait to be asked.
engine::Ref<AudioSource> Source(engine::Engine& e, engine::GameObject& parent, std::string name,
                                engine::AudioClipRef clip, bool musica) {
    auto& o = e.CreateObject(std::move(name), &parent.transform());
    auto& s = o.AddComponent<AudioSource>();
    s.clip = std::move(clip);
    s.loop = musica;
    s.playOnCreate = musica;
    // shared_from_this needs the component to be held by a shared pointer already, which is why it
    // is called on what AddComponent returned and not on a local object. The cast brings the
    // result back to AudioSource.
    return std::static_pointer_cast<AudioSource>(s.shared_from_this());
}

// A manager with its three sources under it, the first one starting with the scene.
MusicManager& Manager(engine::Engine& e, std::string name) {
    auto& o = e.CreateObject(name);
    auto& m = o.AddComponent<MusicManager>();
    // The lengths matter to the tests below: 8 s outlasts the music runs without a wrap of the
    // loop, 4 s is still playing after a 0.6 s run, and 0.2 s is over by then. The object names
    // are what the recorded events are compared with.
    m.miAudio = Source(e, o, name + ".musica", Clip("musica", 8), true);
    m.miAudio2 = Source(e, o, name + ".gameOver", Clip("gameOver", 4), false);
    m.miAudio3 = Source(e, o, name + ".boton", Clip("boton", 0.2f), false);
    return m;
}

class MusicManagerTest : public ::testing::Test {
protected:
    // The audio system goes in before the scene is loaded, so that it is there when the music
    // starts.
    MusicManagerTest() {
        audio = &e->AddSubsystem<engine::RecordingAudioSystem>(*e);
        e->scenes().Add(0, "Titulo", [](engine::Engine& en) {
            // Order counts here: the first one made becomes the instance and the second gives way
            // to it.
            Manager(en, "primero");
            Manager(en, "segundo");
        });
        e->LoadSceneNow(0);
        // Destruction waits for the end of a frame, so this one is needed before the second
        // manager is really gone.
        e->Frame(kDt);
    }

    // Copies out the events of one kind, in the order they were recorded.
    std::vector<SoundEvent> Events(SoundEvent::Kind kind) const {
        std::vector<SoundEvent> out;
        for (auto& ev : audio->events())
            if (ev.kind == kind) out.push_back(ev);
        return out;
    }

    std::unique_ptr<engine::Engine> e = testing_support::MakeEngine();
    // Not owned: the subsystem belongs to the engine above, and the pointer is good only as long
    // as that lives.
    engine::RecordingAudioSystem* audio = nullptr;
};

TEST_F(MusicManagerTest, OneInstanceAtATimeAndAReloadedSceneTakesOver) {
    MusicManager* primero = MusicManager::Instance();
    ASSERT_NE(primero, nullptr);
    EXPECT_EQ(primero->gameObject().name, "primero");
    EXPECT_EQ(e->Find("segundo"), nullptr);  // the newcomer removed itself, sources and all
    EXPECT_EQ(e->Find("segundo.musica"), nullptr);
    e->Frame(kDt);
    EXPECT_TRUE(primero->miAudio->isPlaying());
    EXPECT_EQ(audio->Sounding(), 1);
    // Kept as a number because the old manager dies with its scene, and its successor has the same
    // name: only the id tells them apart.
    const long viejo = primero->gameObject().id();

    // The reload is put off to the end of the next frame. From then on primero points to a
    // destroyed object and must not be used.
    e->ReloadActiveScene();
    EXPECT_EQ(MusicManager::Instance(), primero);  // until the end of the frame
    e->Frame(kDt);
    MusicManager* nuevo = MusicManager::Instance();
    ASSERT_NE(nuevo, nullptr);
    EXPECT_NE(nuevo->gameObject().id(), viejo);
    EXPECT_EQ(nuevo->gameObject().name, "primero");
    // The new scene was built at the end of the last frame, so its second manager is marked but
    // still there. It takes one more frame to go.
    EXPECT_TRUE(e->Find("segundo")->destroyRequested());  // the new scene's newcomer gives way too
    e->Frame(kDt);
    EXPECT_EQ(e->Find("segundo"), nullptr);
    // Only the new scene's music sounds: the old one stopped with its object.
    EXPECT_TRUE(nuevo->miAudio->isPlaying());
    EXPECT_EQ(audio->Sounding(), 1);
    EXPECT_FALSE(Events(SoundEvent::Stop).empty());
}

// Each method drives its own source and no other, as the buttons call them.
TEST_F(MusicManagerTest, EachMethodDrivesItsSource) {
    struct Caso {
        const char* metodo;
        SoundEvent::Kind kind;
        const char* fuente;
    };
    // The rows share one manager and run in this order, so ReanudarMusica finds the music paused
    // and DesactivarMiAudio2 finds its source playing.
    const Caso casos[] = {
        {"PausarMusica", SoundEvent::Pause, "primero.musica"},
        {"ReanudarMusica", SoundEvent::UnPause, "primero.musica"},
        {"PararMusica", SoundEvent::Stop, "primero.musica"},
        {"ActivarMiAudio2", SoundEvent::Play, "primero.gameOver"},
        {"DesactivarMiAudio2", SoundEvent::Stop, "primero.gameOver"},
        {"SonidoBoton", SoundEvent::Play, "primero.boton"},
    };
    MusicManager* m = MusicManager::Instance();
    ASSERT_NE(m, nullptr);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.metodo);
        // Emptied for each row: the count of exactly one event then proves that no other source
        // was touched. The count is an ASSERT because the lines after it index the first event.
        audio->ClearEvents();
        ASSERT_TRUE(m->CallMethod(c.metodo));
        ASSERT_EQ(audio->events().size(), 1u);
        EXPECT_EQ(audio->events()[0].kind, c.kind);
        EXPECT_EQ(audio->events()[0].object, c.fuente);
    }
}

TEST_F(MusicManagerTest, PausedMusicResumesWhereItWasAndStoppedMusicIsSilent) {
    MusicManager* m = MusicManager::Instance();
    AudioSource& musica = *m->miAudio;
    testing_support::RunFor(*e, 1.0, kDt);
    m->PausarMusica();
    const double donde = musica.playhead;
    // About 1 s has been played; the margin allows for the run being made of whole frames.
    EXPECT_GT(donde, 0.9);
    EXPECT_FALSE(musica.isPlaying());
    // Had the playhead gone on during the pause, it would now be near 3 s instead of 1 s.
    testing_support::RunFor(*e, 2.0, kDt);
    m->ReanudarMusica();
    EXPECT_TRUE(musica.isPlaying());
    EXPECT_NEAR(musica.playhead, donde, 1e-9);

    m->PararMusica();
    // Music loops, so this run also shows that a stopped loop does not start again by itself.
    testing_support::RunFor(*e, 1.0, kDt);
    EXPECT_FALSE(musica.isPlaying());
}

// The click and the game-over music start from their beginning every time.
TEST_F(MusicManagerTest, ButtonSoundAndGameOverMusicPlayFromTheStart) {
    MusicManager* m = MusicManager::Instance();
    m->ActivarMiAudio2();
    m->SonidoBoton();
    // Half the length of the click, so it is caught midway and the second press has something to
    // rewind.
    testing_support::RunFor(*e, 0.1, kDt);
    EXPECT_GT(m->miAudio3->playhead, 0.05);
    m->SonidoBoton();
    m->ActivarMiAudio2();
    // Exact zero can be asked for because no frame has run since the two calls.
    EXPECT_EQ(m->miAudio3->playhead, 0.0);
    EXPECT_EQ(m->miAudio2->playhead, 0.0);
    EXPECT_TRUE(m->miAudio3->isPlaying());
    // Longer than the 0.2 s click, much shorter than the 4 s game-over music.
    testing_support::RunFor(*e, 0.5, kDt);
    EXPECT_FALSE(m->miAudio3->isPlaying());  // a click plays once
    EXPECT_TRUE(m->miAudio2->isPlaying());
    m->DesactivarMiAudio2();
    EXPECT_FALSE(m->miAudio2->isPlaying());
    EXPECT_TRUE(m->miAudio->isPlaying());  // the music of the scene was never touched
}

// A scene that leaves a source out: the methods do nothing instead of failing.
TEST(MusicManagerSinFuentesTest, MissingSourcesAreIgnored) {
    auto e = testing_support::MakeEngine();
    auto& audio = e->AddSubsystem<engine::RecordingAudioSystem>(*e);
    auto& m = e->CreateObject("MusicManager").AddComponent<MusicManager>();
    // The three sources are left unset. The calls still report true, since the method itself is
    // found, and the empty event list shows that nothing reached the audio system.
    for (const char* metodo :
         {"PausarMusica", "ReanudarMusica", "PararMusica", "ActivarMiAudio2", "DesactivarMiAudio2", "SonidoBoton"})
        EXPECT_TRUE(m.CallMethod(metodo));
    EXPECT_TRUE(audio.events().empty());
}

}  // namespace
