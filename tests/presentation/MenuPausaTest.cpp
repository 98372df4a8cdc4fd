// The pause overlay, the options screen and menus worked with keys, a gamepad
// and the pointer, on the game's own scenes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "content/Content.hpp"
#include "flow/Ajustes.hpp"
#include "flow/GameManager.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/SettingsStore.hpp"
#include "platform/animation/AnimationSystem.hpp"
#include "platform/audio/RecordingAudioSystem.hpp"
#include "platform/input/Input.hpp"
#include "platform/navigation/NavigationSystem.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/ui/UI.hpp"
#include "platform/ui/UILayout.hpp"
#include "platform/ui/UISystem.hpp"
#include "player/Jugador.hpp"
#include "presentation/MenuOpciones.hpp"
#include "presentation/MenuPausa.hpp"
#include "support/RunProgram.hpp"

using engine::InputEvent;
using engine::Key;
namespace fs = std::filesystem;

namespace {

constexpr float kDt = 1.f / 60.f;

// The game's scenes headless, played through keys, a gamepad and the pointer.
struct Juego {
    std::unique_ptr<engine::Engine> e;
    engine::Input* input = nullptr;
    engine::UISystem* ui = nullptr;

    explicit Juego(int escena, bool tactil = false, std::unique_ptr<engine::SettingsStore> store = {}) {
        engine::EngineOptions o;
        o.echoLog = false;
        o.settings = std::move(store);
        e = std::make_unique<engine::Engine>(std::move(o));
        e->AddSubsystem<engine::PhysicsWorld>(*e);
        e->AddSubsystem<engine::NavigationSystem>(*e);
        e->AddSubsystem<engine::AnimationSystem>();
        e->AddSubsystem<engine::RecordingAudioSystem>(*e);
        content::RegisterContent(*e, tactil);
        input = &e->AddSubsystem<engine::Input>();
        ui = &e->AddSubsystem<engine::UISystem>(*e, *input);
        Ajustes::De(*e)->Cargar();
        e->LoadSceneNow(escena);
        Frames(30);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) e->Frame(kDt);
    }
    void Tecla(Key k) {
        input->Feed({InputEvent::KeyDown, k});
        Frames(1);
        input->Feed({InputEvent::KeyUp, k});
        Frames(1);
    }
    engine::GameObject* Objeto(std::string_view nombre) const { return e->Find(nombre); }
    bool Visible(std::string_view nombre) const {
        engine::GameObject* o = Objeto(nombre);
        return o && o->activeInHierarchy();
    }
    // Presses and releases the pointer on the middle of an element, as a finger or the mouse would.
    void Tocar(std::string_view nombre) {
        engine::UILayout layout;
        layout.Build(e->scene());
        for (const auto& el : layout.elements())
            if (el.object->name == nombre && el.object->activeInHierarchy()) {
                const glm::vec2 p = engine::UILayout::ScreenRect(el).center();
                input->Feed({.kind = InputEvent::PointerDown, .position = p});
                Frames(1);
                input->Feed({.kind = InputEvent::PointerUp, .position = p});
                Frames(1);
                return;
            }
        ADD_FAILURE() << "nothing named " << nombre << " to press";
    }
    std::string Icono() const {
        for (engine::Transform* t : Objeto("BotonPausa")->transform().children())
            if (auto* text = t->gameObject().GetComponent<engine::Text>()) return text->text;
        return "";
    }
    std::string Foco() const {
        engine::Button* b = ui->focusedButton();
        return b ? b->gameObject().name.str() : std::string("-");
    }
    float Escala() const { return e->time().timeScale; }
};

}  // namespace

// The overlay follows the pause in both layouts: it opens with the pause, RESUME
// is the pause again, RESTART reloads the run and QUIT TO TITLE the title, both
// at time scale 1.
TEST(MenuPausaTest, TheOverlayOpensResumesRestartsAndLeavesToTheTitle) {
    for (bool tactil : {false, true}) {
        SCOPED_TRACE(tactil ? "phone layout" : "keyboard");
        Juego j(1, tactil);
        auto pausar = [&] { tactil ? j.Tocar("BotonPausa") : j.Tecla(Key::Escape); };
        ASSERT_FALSE(j.Visible("MenuPausa"));
        EXPECT_EQ(j.Icono(), MenuPausa::kIconoPausa);

        pausar();
        EXPECT_TRUE(j.Visible("MenuPausa"));
        EXPECT_EQ(j.Escala(), 0.f);
        EXPECT_EQ(j.Icono(), MenuPausa::kIconoSeguir);
        j.Tocar("BotonReanudar");
        EXPECT_FALSE(j.Visible("MenuPausa"));
        EXPECT_EQ(j.Escala(), 1.f);
        EXPECT_EQ(j.Icono(), MenuPausa::kIconoPausa);

        pausar();
        pausar();  // the pause button again resumes too
        EXPECT_FALSE(j.Visible("MenuPausa"));
        EXPECT_EQ(j.Escala(), 1.f);

        GameManager* antes = GameManager::Instance();
        pausar();
        j.Tocar("BotonReiniciar");
        j.Frames(2);
        EXPECT_NE(GameManager::Instance(), antes);  // a new run
        EXPECT_EQ(j.Escala(), 1.f);
        EXPECT_FALSE(j.Visible("MenuPausa"));

        pausar();
        j.Tocar("BotonAlTitulo");
        j.Frames(2);
        EXPECT_EQ(j.e->activeSceneIndex(), 0);
        EXPECT_EQ(j.Escala(), 1.f);
    }
}

TEST(MenuPausaTest, KeysAndAGamepadWorkTheOverlayAndTheOptionsAndEscapeGoesBackOneStep) {
    Juego j(1);
    j.Tecla(Key::Escape);
    EXPECT_EQ(j.Foco(), "BotonReanudar");
    j.Tecla(Key::Down);
    j.Tecla(Key::PadDown);
    EXPECT_EQ(j.Foco(), "BotonOpciones");
    j.Tecla(Key::Return);
    ASSERT_TRUE(j.Visible("PanelOpciones"));
    j.Tecla(Key::Escape);  // back to the overlay, still paused
    EXPECT_FALSE(j.Visible("PanelOpciones"));
    EXPECT_TRUE(j.Visible("MenuPausa"));
    EXPECT_EQ(j.Escala(), 0.f);
    j.Tecla(Key::PadB);  // and back from the overlay: the game resumes
    EXPECT_FALSE(j.Visible("MenuPausa"));
    EXPECT_EQ(j.Escala(), 1.f);
}

TEST(MenuPausaTest, TheTitleAndTheGameOverPanelWorkWithKeysAndAGamepad) {
    Juego t(0);
    t.Tocar("BotonEntendido");  // the first-run card away
    EXPECT_EQ(t.Foco(), "BotonJugar");
    t.Tecla(Key::Down);
    EXPECT_NE(t.Foco(), "BotonJugar");
    t.Tecla(Key::PadUp);
    EXPECT_EQ(t.Foco(), "BotonJugar");
    t.Tecla(Key::PadA);
    t.Frames(120);  // the button's sound, then the run
    EXPECT_EQ(t.e->activeSceneIndex(), 1);

    GameManager* gm = GameManager::Instance();
    ASSERT_TRUE(gm);
    for (int i = 0; i < 3 && gm->vida > 0; ++i) gm->RestarVida();
    t.Frames(600);  // the last life's sequence ends with the panel
    ASSERT_TRUE(t.Visible("PanelGameOver"));
    EXPECT_FALSE(t.Visible("MenuPausa"));
    t.Tecla(Key::Escape);  // no pause at game over
    EXPECT_FALSE(t.Visible("MenuPausa"));
    EXPECT_EQ(t.Foco(), "BotonTryAgain");
    t.Tecla(Key::Return);
    t.Frames(2);
    EXPECT_NE(GameManager::Instance(), gm);
    EXPECT_EQ(t.Escala(), 1.f);
}

// Options go to the real store and come back at the next start; a key rebound
// in the options drives its action, and the key it replaced no longer does.
TEST(MenuPausaTest, OptionsSurviveARestartAndAReboundKeyThrows) {
    const fs::path dir = fs::temp_directory_path() / ("lifeguard-options-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    {
        Juego j(1, false, std::make_unique<engine::SqliteSettings>(dir / "settings.db"));
        j.Tecla(Key::Escape);
        j.Tocar("BotonOpciones");
        j.Tocar("MusicMenos");
        j.Tocar("MusicMenos");
        j.Tocar("Mute");
        EXPECT_TRUE(j.Visible("Fijas"));
        j.Tocar("Tecla_banana_0");
        EXPECT_FALSE(j.Visible("Fijas"));  // the message is in the notes' place
        j.Tecla(Key::X);  // taken by the lifebuoy: refused
        EXPECT_EQ(Ajustes::De(*j.e)->teclas().Find("banana")->keys[0], Key::Z);
        EXPECT_FALSE(j.Visible("Fijas"));
        j.Tocar("Tecla_banana_0");
        j.Tecla(Key::V);
        EXPECT_EQ(Ajustes::De(*j.e)->teclas().Find("banana")->keys[0], Key::V);
        // A bigger UI size lays the options out again at once: the next taps land on the new places.
        j.Tocar("UI size");
        j.Tocar("UI size");
        EXPECT_EQ(Ajustes::De(*j.e)->tamanoUI, 150);
        j.Tocar("BotonVolver");
        j.Tocar("BotonOpciones");
        EXPECT_TRUE(j.Visible("Fijas"));  // opened again: no message, the notes back
        auto* audio = j.e->GetSubsystem<engine::AudioSystem>();
        EXPECT_FLOAT_EQ(audio->mix().music, 0.6f);
        EXPECT_TRUE(audio->mix().muted);
    }
    Juego j(1, false, std::make_unique<engine::SqliteSettings>(dir / "settings.db"));
    const Ajustes& a = *Ajustes::De(*j.e);
    EXPECT_EQ(a.musica, 60);
    EXPECT_TRUE(a.silencio);
    EXPECT_EQ(a.teclas().Find("banana")->keys[0], Key::V);
    EXPECT_EQ(a.tamanoUI, 150);
    EXPECT_FLOAT_EQ(j.Objeto("Canvas")->GetComponent<engine::CanvasScaler>()->scaleFactor, 1.5f);
    EXPECT_TRUE(j.e->GetSubsystem<engine::AudioSystem>()->mix().muted);

    j.Frames(200);  // the lifeguard is placed and may throw
    auto platanos = [&] { return j.e->FindAllWithTag("Platano").size(); };
    ASSERT_EQ(platanos(), 0u);
    j.Tecla(Key::Z);
    EXPECT_EQ(platanos(), 0u);
    j.Tecla(Key::V);
    EXPECT_EQ(platanos(), 1u);
    fs::remove_all(dir);
}

// The game's diagnostic lines go to the log file; the terminal gets them only with --verbose.
TEST(MenuPausaTest, DiagnosticLinesGoToTheLogAndToTheTerminalOnlyWhenVerbose) {
    const fs::path dir = fs::temp_directory_path() / ("lifeguard-logs-" + std::to_string(::getpid()));
    for (bool verbose : {false, true}) {
        fs::remove_all(dir);
        auto r = testing_support::RunShell("\"$G\" --headless --scene 1 --seconds 1 --seed 3 --data-dir '" +
                                           dir.string() + "'" + (verbose ? " --verbose" : "") + " >/dev/null");
        ASSERT_EQ(r.exitCode, 0) << r.text;
        std::ifstream in(dir / "lifeguard.log");
        const std::string log{std::istreambuf_iterator<char>(in), {}};
        EXPECT_NE(log.find("Valor tocaAnuncio es: 0"), std::string::npos);
        EXPECT_EQ(r.text.find("Valor tocaAnuncio es: 0") != std::string::npos, verbose) << r.text;
    }
    fs::remove_all(dir);
}
