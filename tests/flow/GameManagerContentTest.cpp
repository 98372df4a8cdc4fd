#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/Content.hpp"
#include "content/play/BeachContent.hpp"
#include "content/play/RunManagerContent.hpp"
#include "platform/render/Camera.hpp"
#include "flow/GameManager.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/animation/AnimationSystem.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/input/Input.hpp"
#include "platform/render/Screen.hpp"
#include "platform/ui/UI.hpp"
#include "platform/ui/UILayout.hpp"
#include "platform/ui/UISystem.hpp"
#include "player/Jugador.hpp"
#include "support/TestEngine.hpp"

namespace {

constexpr float kDt = 1.f / 60.f;

// The play scene's run manager and HUD as the content builds them, with a bare
// player to receive the buttons, and pointer input routed to the interface.
struct EscenaHud {
    std::unique_ptr<engine::Engine> e = testing_support::MakeEngine();
    // Borrowed: the engine owns the subsystem, so this is valid only while e lives.
    engine::Input* input = nullptr;

    // Input comes first because the UISystem is built with a reference to it. The scene builder
    // captures smartphone by value, since the engine keeps the builder after this constructor has
    // returned and runs it again when the scene is reloaded.
    explicit EscenaHud(bool smartphone) {
        input = &e->AddSubsystem<engine::Input>();
        e->AddSubsystem<engine::UISystem>(*e, *input);
        e->AddSubsystem<engine::AnimationSystem>();
        e->scenes().Add(1, "Juego", [smartphone](engine::Engine& en) {
            en.CreateObject("Jugador").AddComponent<Jugador>().Smartphone = smartphone;
            content::play::AddRunManagerAndHud(en, smartphone);
        });
        e->LoadSceneNow(1);
        // Runs the scene's start-up, and also takes one kDt off the run clock, which the wiring
        // test counts on.
        e->Frame(kDt);
    }

    GameManager& gm() const { return *GameManager::Instance(); }

    // Screen rectangle of the first element with that name. The layout is built afresh on each
    // call, so the answer follows elements that have just moved, appeared or gone, such as the
    // joystick's knob.
    engine::Rect Rect(const std::string& nombre) const {
        engine::UILayout layout;
        layout.Build(e->scene());
        for (auto& el : layout.elements())
            if (el.object->name == nombre) return engine::UILayout::ScreenRect(el);
        // A fatal ASSERT cannot be used in a function that returns a value, so a missing element
        // is recorded as a failure and the test runs on with a default rectangle.
        ADD_FAILURE() << nombre << " is not on the screen";
        return {};
    }

    // A tap at the middle of an element, as a finger or the mouse gives it.
    void Tocar(const std::string& nombre) const {
        // Measured once, before the press, so the release lands on the same point even if the
        // press changes the layout. Down and up get a frame each, so the interface sees a press
        // and then a release.
        const engine::Rect r = Rect(nombre);
        const glm::vec2 centro = (r.min + r.max) * 0.5f;
        input->Feed({engine::InputEvent::PointerDown, engine::Key::None, centro});
        e->Frame(kDt);
        input->Feed({engine::InputEvent::PointerUp, engine::Key::None, centro});
        e->Frame(kDt);
    }

    // Same search as Rect, but a missing element is an ordinary answer here and not a failure, so
    // tests can use it to check that something is hidden.
    bool Visible(const std::string& nombre) const {
        engine::UILayout layout;
        layout.Build(e->scene());
        for (auto& el : layout.elements())
            if (el.object->name == nombre) return true;
        return false;
    }
};

// The comparisons are strict, so rectangles that only share an edge do not overlap: one ending at
// x = 10 and another starting at x = 10 give 10 < 10, which is false.
bool Solapan(const engine::Rect& a, const engine::Rect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

TEST(GameManagerContentTest, RunManagerIsWiredToItsHud) {
    EscenaHud s(false);
    GameManager& gm = s.gm();
    ASSERT_EQ(gm.vida_gb.size(), 3u);
    ASSERT_EQ(gm.salud_gb.size(), 5u);
    ASSERT_EQ(gm.aviso_gb.size(), 9u);
    ASSERT_EQ(gm.audio_.size(), 6u);
    for (auto& clip : gm.audio_) EXPECT_TRUE(clip);
    for (auto& img : gm.salud_gb) EXPECT_TRUE(img->GetComponent<engine::Image>());
    EXPECT_TRUE(gm.miAudio && gm.miAudio2);
    EXPECT_TRUE(gm.textoContador && gm.textoScore && gm.textoSaved);
    EXPECT_TRUE(gm.textoScore_gOver && gm.textoMaxScore_gOver && gm.textoSaved_gOver && gm.textoMaxSaved_gOver);
    EXPECT_TRUE(gm.panelTextoContador->GetComponent<engine::Image>());
    EXPECT_TRUE(gm.panelScore->GetComponent<engine::Animator>());
    EXPECT_TRUE(gm.panelSaved->GetComponent<engine::Animator>());
    EXPECT_TRUE(gm.textoSaved->gameObject().GetComponent<engine::Animator>());
    EXPECT_TRUE(gm.botonTryAgain);
    EXPECT_EQ(gm.tiempoQueQueda, 180.f - kDt);
    EXPECT_EQ(gm.textoContador->text, "3 : 00");
    EXPECT_FALSE(s.Visible("PanelGameOver"));
    for (auto& a : gm.aviso_gb) EXPECT_FALSE(a->activeSelf());
    ASSERT_TRUE(gm.causaVidaPerdida && gm.textoCausaVidaPerdida);
    EXPECT_FALSE(gm.causaVidaPerdida->activeSelf());
}

// The phone's controls show only in the phone layout; the pause button in both.
TEST(GameManagerContentTest, PhoneControlsOnlyInThePhoneLayout) {
    for (bool smartphone : {false, true}) {
        SCOPED_TRACE(smartphone);
        EscenaHud s(smartphone);
        for (const char* control : {"BotonSaltar", "BotonPlatano", "BotonSalvavidas", "BotonHelicoptero", "Joystick"})
            EXPECT_EQ(s.Visible(control), smartphone) << control;
        EXPECT_TRUE(s.Visible("BotonPausa"));
        // The player finds its joystick under "Canvas" in the phone layout.
        engine::GameObject* canvas = s.e->Find("Canvas");
        ASSERT_TRUE(canvas);
        EXPECT_EQ(canvas->GetComponentInChildren<engine::Joystick>() != nullptr, smartphone);
        EXPECT_EQ(s.gm().boton_gb.size(), 6u);
    }
}

// Everything a player reads at a glance sits on the screen, clear of the phone's
// controls and of each other.
TEST(GameManagerContentTest, CountersAreNeverCoveredByThePhoneControls) {
    EscenaHud s(true);
    for (auto& a : s.gm().aviso_gb) a->SetActive(true);
    s.gm().causaVidaPerdida->SetActive(true);
    const std::vector<std::string> lectura = {"PanelScore", "PanelSaved", "PanelContador", "PanelVida", "Aviso0",
                                              "Aviso4", "CausaVidaPerdida"};
    const std::vector<std::string> controles = {"BotonSaltar", "BotonPlatano", "BotonSalvavidas", "BotonHelicoptero",
                                                "Joystick", "BotonPausa"};
    const engine::Rect pantalla{{0.f, 0.f}, {float(engine::kLogicalWidth), float(engine::kLogicalHeight)}};
    std::vector<std::string> todos = lectura;
    todos.insert(todos.end(), controles.begin(), controles.end());
    for (auto& n : todos) {
        const engine::Rect r = s.Rect(n);
        EXPECT_GE(r.min.x, pantalla.min.x) << n;
        EXPECT_GE(r.min.y, pantalla.min.y) << n;
        EXPECT_LE(r.max.x, pantalla.max.x) << n;
        EXPECT_LE(r.max.y, pantalla.max.y) << n;
    }
    for (std::size_t i = 0; i < todos.size(); ++i)
        for (std::size_t j = i + 1; j < todos.size(); ++j)
            EXPECT_FALSE(Solapan(s.Rect(todos[i]), s.Rect(todos[j]))) << todos[i] << " / " << todos[j];
}

// Taps on the on-screen buttons reach the player through the run manager.
TEST(GameManagerContentTest, TappedButtonsReachThePlayer) {
    EscenaHud s(true);
    Jugador& j = *Jugador::Instance();
    int lanzados = 0;
    // Instantiating this template does nothing but raise the counter. Both weapons use it, so
    // lanzados is the running total of throws, whichever button caused them.
    s.e->templates().Add("Lanzado", [&lanzados](engine::GameObject&) { ++lanzados; });
    j.plantillaPlatano = j.plantillaSalvavidas = "Lanzado";
    for (int i = 0; i < 3; ++i) j.lanzadores.push_back(s.e->CreateObject("Lanzador").ref());

    s.Tocar("BotonPlatano");
    EXPECT_EQ(lanzados, 1);
    s.Tocar("BotonSalvavidas");
    EXPECT_EQ(lanzados, 2);
    s.Tocar("BotonSaltar");
    EXPECT_FALSE(j.PuedeSaltar());
    // The first tap stops game time and the second must still get through, so the interface has to
    // handle input at time scale 0.
    s.Tocar("BotonPausa");
    EXPECT_EQ(s.e->time().timeScale, 0.f);
    s.Tocar("BotonPausa");
    EXPECT_EQ(s.e->time().timeScale, 1.f);
}

// On a phone one thumb holds the joystick while the other taps the buttons.
TEST(GameManagerContentTest, ButtonsTapWhileTheJoystickIsHeld) {
    EscenaHud s(true);
    Jugador& j = *Jugador::Instance();
    int lanzados = 0;
    s.e->templates().Add("Lanzado", [&lanzados](engine::GameObject&) { ++lanzados; });
    j.plantillaPlatano = j.plantillaSalvavidas = "Lanzado";
    for (int i = 0; i < 3; ++i) j.lanzadores.push_back(s.e->CreateObject("Lanzador").ref());
    auto* joystick = s.e->Find("Canvas")->GetComponentInChildren<engine::Joystick>();
    ASSERT_TRUE(joystick);

    // Sends one event for one finger and runs a frame, so events are handled one at a time.
    // Pointer 1 is the thumb on the joystick and pointer 2 the one tapping buttons.
    auto dedo = [&](engine::InputEvent::Kind kind, engine::PointerId id, glm::vec2 at) {
        s.input->Feed({.kind = kind, .position = at, .pointer = id});
        s.e->Frame(kDt);
    };
    auto centro = [&](const char* nombre) { return (s.Rect(nombre).min + s.Rect(nombre).max) * 0.5f; };
    // The joystick floats: it centres where the finger lands, and the drag steers.
    const glm::vec2 toque = centro("Joystick");
    const glm::vec2 empuje = toque + glm::vec2(40.f, 0.f);  // right, in screen pixels
    dedo(engine::InputEvent::PointerDown, 1, toque);
    ASSERT_TRUE(joystick->held);
    EXPECT_EQ(joystick->value, glm::vec2(0.f));
    dedo(engine::InputEvent::PointerMove, 1, empuje);
    // Kept to compare with after the other finger's taps. Finger 1 sends nothing in between, so
    // value and knob must stay exactly equal, not just close.
    const glm::vec2 valor = joystick->value;
    ASSERT_GT(valor.x, 0.f);
    const glm::vec2 pomo = centro("JoystickPomo");
    EXPECT_NEAR(pomo.x, empuje.x, 0.5f);  // the knob the player sees is under the finger

    for (const char* boton : {"BotonPlatano", "BotonSalvavidas"}) {
        dedo(engine::InputEvent::PointerDown, 2, centro(boton));
        dedo(engine::InputEvent::PointerUp, 2, centro(boton));
        EXPECT_TRUE(joystick->held) << boton;
        EXPECT_EQ(joystick->value, valor) << boton;
        EXPECT_EQ(centro("JoystickPomo"), pomo) << boton;
    }
    EXPECT_EQ(lanzados, 2);
    dedo(engine::InputEvent::PointerDown, 2, centro("BotonSaltar"));
    dedo(engine::InputEvent::PointerUp, 2, centro("BotonSaltar"));
    EXPECT_FALSE(j.PuedeSaltar());
    EXPECT_TRUE(joystick->held);
    // Only the release of the finger that holds the joystick lets it go and brings its value back
    // to zero.
    dedo(engine::InputEvent::PointerUp, 1, empuje);
    EXPECT_FALSE(joystick->held);
    EXPECT_EQ(joystick->value, glm::vec2(0.f));
}

// At game over the controls go, the panel comes up with its texts, and its
// retry button starts a new run.
TEST(GameManagerContentTest, GameOverPanelAndRetry) {
    EscenaHud s(true);
    // Read through only until the retry; after that it serves just as an address to compare with
    // the new manager's.
    GameManager* viejo = &s.gm();
    viejo->RedibujarScore(150);
    for (int i = 0; i < 3; ++i) viejo->RestarVida();
    s.e->Frame(kDt);
    EXPECT_TRUE(s.Visible("PanelGameOver"));
    for (const char* control : {"BotonSaltar", "BotonPlatano", "BotonSalvavidas", "Joystick", "BotonPausa"})
        EXPECT_FALSE(s.Visible(control)) << control;
    EXPECT_EQ(viejo->textoScore_gOver->text, "SCORE: 00000150");
    // The 150 points count as a record only if the device's store holds no higher score when the
    // test begins.
    EXPECT_EQ(viejo->textoMaxScore_gOver->text, "NEW RECORD! \n MAX SCORE: 00000150");

    s.Tocar("BotonTryAgain");
    s.e->Frame(kDt);
    ASSERT_TRUE(GameManager::Instance());
    // Retry loads the scene again instead of resetting the old manager, so score, panel and
    // controls are checked on newly built objects.
    EXPECT_NE(GameManager::Instance(), viejo);
    EXPECT_EQ(s.e->time().timeScale, 1.f);
    EXPECT_EQ(s.gm().score, 0);
    EXPECT_FALSE(s.Visible("PanelGameOver"));
    EXPECT_TRUE(s.Visible("BotonSaltar"));

    s.gm().vida = 0;  // straight to the next game over, to reach quit
    s.gm().RestarVida();
    s.e->Frame(kDt);
    s.Tocar("BotonSalir");
    EXPECT_TRUE(s.e->quitRequested());
}

// Score and saved panels pulse green on a gain and red on a loss, then settle back.
TEST(GameManagerContentTest, PanelsPulseOnEveryChange) {
    EscenaHud s(false);
    GameManager& gm = s.gm();
    auto* panel = gm.panelScore->GetComponent<engine::Image>();
    const engine::Color reposo = panel->color;
    gm.RedibujarScore(50);
    s.e->Frame(kDt);
    // The pulse is caught partway, so the test compares channels and not an exact colour: more
    // green than red for a gain, the reverse for a loss.
    EXPECT_GT(panel->color.g, panel->color.r);
    // Half a second must be enough for the pulse to end, and the colour has to return exactly to
    // the one read before the change.
    testing_support::RunFor(*s.e, 0.5);
    EXPECT_EQ(panel->color, reposo);
    gm.RedibujarScoreParaMal(25);
    s.e->Frame(kDt);
    EXPECT_GT(panel->color.r, panel->color.g);

    // For the saved count it is the text's own colour that is watched, and the test asks only that
    // it changes and then comes back.
    const engine::Color texto = gm.textoSaved->color;
    gm.RedibujarVidasSalvadasParaMal(1);
    s.e->Frame(kDt);
    EXPECT_NE(gm.textoSaved->color, texto);
    testing_support::RunFor(*s.e, 0.5);
    EXPECT_EQ(gm.textoSaved->color, texto);
}

}  // namespace

// The helicopter button stays on the sand: wherever the play scene's camera puts
// the shore, the button is wholly above it, where no swimmer goes.
TEST(GameManagerContentTest, TheHelicopterButtonCoversNoSea) {
    auto e = testing_support::MakeEngine();
    content::RegisterContent(*e, /*smartphone=*/true);
    e->LoadSceneNow(1);
    e->Frame(kDt);
    const engine::Camera* camara = engine::Camera::Main(e->scene());
    ASSERT_TRUE(camara);
    const float orilla = camara->WorldToScreen({0.f, content::play::kOrilla, 0.f}).y;
    engine::UILayout layout;
    layout.Build(e->scene());
    bool visto = false;
    for (auto& el : layout.elements())
        if (el.object->name == "BotonHelicoptero") {
            visto = true;
            EXPECT_LT(engine::UILayout::ScreenRect(el).max.y, orilla);
        }
    EXPECT_TRUE(visto);
}

// Full and empty hearts differ by shape, not only by colour: the empty one is an
// outline, clear inside where the full one is filled.
TEST(GameManagerContentTest, AnEmptyHeartIsHollow) {
    EscenaHud s(false);
    engine::GameObject* hueco = s.e->Find("HuecoSalud0");
    engine::GameObject* lleno = s.e->Find("Salud0");
    ASSERT_TRUE(hueco && lleno);
    const auto& a = hueco->GetComponent<engine::Image>()->sprite;
    const auto& b = lleno->GetComponent<engine::Image>()->sprite;
    ASSERT_TRUE(a && b);
    ASSERT_EQ(a->pixels.size(), b->pixels.size());
    int soloLleno = 0, soloHueco = 0;
    for (std::size_t i = 0; i < a->pixels.size(); ++i) {
        soloLleno += b->pixels[i].a > 0 && a->pixels[i].a == 0;
        soloHueco += a->pixels[i].a > 0 && b->pixels[i].a == 0;
    }
    EXPECT_GE(soloLleno, 20);  // the hollow inside
    EXPECT_EQ(soloHueco, 0);   // the same outline
}
