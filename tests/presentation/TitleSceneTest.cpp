/*
 * Plays the title scene headless, with a pointer for input, and checks its blinking lights, its
 * music and its play and quit buttons. A Partida loads scene 0 and is already one frame in when a
 * test gets it. Button presses go through the UI layout, the input and the UI system, and sounds
 * are judged from the events the recording audio system keeps. The last test needs no scene: it
 * only compares the scene guide with the scenes registered in the engine.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/Content.hpp"
#include "content/SceneGuide.hpp"
#include "flow/GameManager.hpp"
#include "flow/MusicManager.hpp"
#include "platform/audio/RecordingAudioSystem.hpp"
#include "platform/input/Input.hpp"
#include "platform/ui/UI.hpp"
#include "platform/ui/UILayout.hpp"
#include "platform/ui/UISystem.hpp"
#include "presentation/secuenciaTitulo.hpp"
#include "support/TestEngine.hpp"

using engine::SoundEvent;

namespace {

constexpr float kDt = 1.f / 60.f;

// The game's own scenes, headless, with a pointer to press the buttons as a player would.
struct Partida {
    std::unique_ptr<engine::Engine> e = testing_support::MakeEngine();
    // Members are built in the order they are declared, so the engine must come first and the
    // input before the UI system that takes it.
    engine::Input& input = e->AddSubsystem<engine::Input>();
    engine::UISystem& ui = e->AddSubsystem<engine::UISystem>(*e, input);
    engine::RecordingAudioSystem& audio = e->AddSubsystem<engine::RecordingAudioSystem>(*e);

    Partida() {
        content::RegisterContent(*e);
        e->LoadSceneNow(0);
        // The first frame starts the sequence, so the even half is already lit when a test looks.
        e->Frame(kDt);
    }

    secuenciaTitulo& Secuencia() {
        engine::GameObject* titulo = e->Find("Titulo");
        EXPECT_NE(titulo, nullptr);
        return *titulo->GetComponent<secuenciaTitulo>();
    }

    // '1' for each light on, in order.
    std::string Luces() {
        std::string p;
        // An empty reference reads as '0', just like a light that is switched off.
        for (auto& luz : Secuencia().platanito) p += luz && luz->activeSelf() ? '1' : '0';
        return p;
    }

    // Presses and releases the pointer on the middle of the named element.
    void Pulsar(const std::string& nombre) {
        // Built again for each press, so the position belongs to the scene as it stands now.
        engine::UILayout layout;
        layout.Build(e->scene());
        for (const auto& el : layout.elements()) {
            if (el.object->name != nombre) continue;
            engine::Rect r = engine::UILayout::ScreenRect(el);
            glm::vec2 centro = (r.min + r.max) * 0.5f;
            input.Feed({engine::InputEvent::PointerDown, engine::Key::None, centro});
            e->Frame(kDt);
            // The release goes in a frame of its own, after one that has seen the press, so a
            // press takes two frames of game time.
            input.Feed({engine::InputEvent::PointerUp, engine::Key::None, centro});
            e->Frame(kDt);
            return;
        }
        ADD_FAILURE() << "nothing named " << nombre << " on the screen";
    }

    int Plays(const std::string& objeto) const {
        int n = 0;
        // Each comparison adds 0 or 1, so only Play events from the named object count.
        for (auto& ev : audio.events()) n += ev.kind == SoundEvent::Play && ev.object == objeto;
        return n;
    }
};

// The pattern with the lights on whose index leaves this remainder when halved: 0 gives 1010..., 1
// gives 0101...
std::string Mitad(int resto) {
    std::string p;
    for (int i = 0; i < secuenciaTitulo::kLuces; ++i) p += i % 2 == resto ? '1' : '0';
    return p;
}

TEST(TitleSceneTest, OpensWithChasingLightsAndTheTitleMusic) {
    Partida p;
    EXPECT_EQ(p.e->activeSceneName(), "Titulo");
    ASSERT_NE(p.e->Find("Canvas"), nullptr);
    auto& secuencia = p.Secuencia();
    ASSERT_EQ(secuencia.platanito.size(), 24u);
    EXPECT_GT(secuencia.tiempo, 0.f);
    EXPECT_EQ(p.Luces(), Mitad(0));
    // One extra frame gets past the first change without coming near the second.
    testing_support::RunFor(*p.e, secuencia.tiempo + kDt, kDt);
    EXPECT_EQ(p.Luces(), Mitad(1));

    MusicManager* musica = MusicManager::Instance();
    ASSERT_NE(musica, nullptr);
    // Fatal on purpose, because the lines below go through these three pointers.
    ASSERT_TRUE(musica->miAudio && musica->miAudio2 && musica->miAudio3);
    EXPECT_EQ(musica->miAudio->clip->name, "music_title");
    EXPECT_TRUE(musica->miAudio->loop);
    EXPECT_TRUE(musica->miAudio->isPlaying());
    EXPECT_EQ(musica->miAudio3->clip->name, "click");
    EXPECT_FALSE(musica->miAudio2->isPlaying());
    EXPECT_FALSE(musica->miAudio3->isPlaying());
    // The title music goes round for good.
    testing_support::RunFor(*p.e, musica->miAudio->clip->length() + 1, kDt);
    // A clip that played only once would have ended a second ago.
    EXPECT_TRUE(musica->miAudio->isPlaying());
}

// Play clicks, stops the lights and opens scene 1, which leads back to a working title.
TEST(TitleSceneTest, PlayOpensTheRunWithItsOwnMusic) {
    Partida p;
    p.Pulsar("BotonJugar");
    EXPECT_EQ(p.Plays("SonidoBoton"), 1);
    // The two frames of the press are enough for the scene change, so no more are run here.
    EXPECT_EQ(p.e->activeSceneIndex(), 1);
    EXPECT_EQ(p.e->activeSceneName(), "Juego");
    EXPECT_FALSE(p.e->quitRequested());
    EXPECT_NE(GameManager::Instance(), nullptr);
    for (auto& o : p.e->scene().objects())  // the lights went with their scene
        EXPECT_EQ(o->GetComponent<secuenciaTitulo>(), nullptr);
    p.e->Frame(kDt);
    ASSERT_NE(MusicManager::Instance(), nullptr);
    EXPECT_TRUE(MusicManager::Instance()->miAudio->isPlaying());
    EXPECT_EQ(p.audio.Sounding(), 1);  // the run's music alone
}

TEST(TitleSceneTest, QuitClicksStopsTheLightsAndQuits) {
    Partida p;
    p.Pulsar("BotonSalir");
    EXPECT_EQ(p.Plays("SonidoBoton"), 1);
    EXPECT_TRUE(p.e->quitRequested());
    // Quitting is only requested, so the title scene still stands and its sequence can be asked.
    EXPECT_FALSE(p.Secuencia().IsRunning("Platanitos"));
    // Taken from the lights rather than fixed, so the check holds whichever half was lit at the
    // press.
    const std::string quedan = p.Luces();
    testing_support::RunFor(*p.e, 2, kDt);
    EXPECT_EQ(p.Luces(), quedan);
}

}  // namespace

// --help lists the scenes from a guide; it must name every scene of the build, as the build names it.
TEST(SceneGuideTest, TheGuideNamesEverySceneOfTheBuild) {
    auto e = testing_support::MakeEngine();
    content::RegisterContent(*e);
    const auto& registered = e->scenes().all();
    // Equal sizes, and a match by index for each guide entry below, leave no scene out as long as
    // the guide repeats no index.
    ASSERT_EQ(content::SceneGuide().size(), registered.size());
    for (const auto& s : content::SceneGuide()) {
        const auto* entry = e->scenes().ByIndex(s.index);
        ASSERT_NE(entry, nullptr) << s.index;
        EXPECT_EQ(entry->name, s.name);
    }
}
