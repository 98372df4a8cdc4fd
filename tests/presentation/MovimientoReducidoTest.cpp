#include <gtest/gtest.h>

#include <set>
#include <string>

#include "content/Content.hpp"
#include "content/boss/BossArt.hpp"
#include "flow/Ajustes.hpp"
#include "platform/GameObject.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/SettingsStore.hpp"
#include "platform/input/Input.hpp"
#include "platform/render/RenderBackend.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/ui/UI.hpp"
#include "platform/ui/UISystem.hpp"
#include "presentation/MenuOpciones.hpp"
#include "presentation/secuenciaTitulo.hpp"
#include "support/TestEngine.hpp"

namespace {

constexpr float kDt = 1.f / 60.f;

// The title with the player's options, as the program builds it.
struct Titulo {
    std::unique_ptr<engine::Engine> e = testing_support::MakeEngine();
    engine::Input& input = e->AddSubsystem<engine::Input>();
    engine::UISystem& ui = e->AddSubsystem<engine::UISystem>(*e, input);
    engine::Renderer& renderer = e->AddSubsystem<engine::Renderer>(*e, nullptr);
    Ajustes& ajustes = Ajustes::Registrar(*e);

    explicit Titulo(bool reducido) {
        e->settings().SetInt("opciones.movimientoReducido", reducido);
        ajustes.Cargar();
        content::RegisterContent(*e);
        e->LoadSceneNow(0);
        e->Frame(kDt);
    }
    bool PrimeraLuz() { return e->Find("Titulo")->GetComponent<secuenciaTitulo>()->platanito[0]->activeSelf(); }
    MenuOpciones& menu() { return *e->Find("MenuOpciones")->GetComponent<MenuOpciones>(); }
};

}  // namespace

// The chase swaps its halves every 0.35 s; with reduced motion, every 2 s.
TEST(MovimientoReducido, TheTitleLightsSwapSlowlyAndNoShakeStarts) {
    for (bool reducido : {false, true}) {
        SCOPED_TRACE(reducido ? "reduced motion" : "default");
        Titulo t(reducido);
        EXPECT_TRUE(t.PrimeraLuz());
        testing_support::RunFor(*t.e, 0.5, kDt);
        EXPECT_EQ(t.PrimeraLuz(), reducido);
        if (reducido) {
            testing_support::RunFor(*t.e, 1.6, kDt);
            EXPECT_FALSE(t.PrimeraLuz());
        }
        EXPECT_EQ(t.renderer.shakeEnabled, !reducido);
    }
}

TEST(MovimientoReducido, TheOptionsSwitchTheShakeAndStoreIt) {
    Titulo t(false);
    ASSERT_TRUE(t.menu().textoSacudida && t.menu().textoMovimiento);
    t.menu().Redibujar();
    EXPECT_EQ(t.menu().textoSacudida->text, "ON");
    EXPECT_EQ(t.menu().textoMovimiento->text, "OFF");
    t.menu().AlternarSacudida();
    EXPECT_FALSE(t.renderer.shakeEnabled);
    EXPECT_EQ(t.menu().textoSacudida->text, "OFF");
    EXPECT_EQ(t.e->settings().GetInt("opciones.sacudida", -1), 0);
    t.menu().AlternarSacudida();
    EXPECT_TRUE(t.renderer.shakeEnabled);
    t.menu().AlternarMovimientoReducido();  // reduced motion wins over the shake being on
    EXPECT_FALSE(t.renderer.shakeEnabled);
    EXPECT_EQ(t.e->settings().GetInt("opciones.movimientoReducido", -1), 1);
    EXPECT_EQ(t.menu().textoMovimiento->text, "ON");
}

// The lifeguard's hit flash and revival blink are drawn steady with reduced
// motion: every frame of those clips shows one picture (their frames, timing
// and events are the same, so the run is too), and it is a picture of him.
TEST(MovimientoReducido, TheHitFlashAndTheRevivalBlinkAreDrawnSteady) {
    auto e = testing_support::MakeEngine();
    content::RegisterContent(*e);
    e->LoadSceneNow(1);
    testing_support::RunFor(*e, 0.5, kDt);
    engine::GameObject* jugador = e->Find("Jugador");
    ASSERT_TRUE(jugador);
    auto* anim = jugador->GetComponentInChildren<engine::Animator>();
    ASSERT_TRUE(anim && anim->controller);
    for (const char* clip : {"damage", "damage2", "resucitar"}) {
        SCOPED_TRACE(clip);
        const auto& frames = anim->controller->states.at(clip).frames;
        ASSERT_GE(frames.size(), 4u);
        std::set<const engine::Sprite*> vistos, calmos;
        for (const engine::SpriteRef& f : frames) {
            vistos.insert(f.get());
            calmos.insert(f->calm ? f->calm.get() : f.get());
        }
        EXPECT_EQ(vistos.size(), 2u);  // it blinks as ever
        EXPECT_EQ(calmos.size(), 1u);  // held steady
        EXPECT_GT((*calmos.begin())->width, 0);
    }
    // The standing figure elsewhere keeps its own look.
    const auto& quieto = anim->controller->states.at("quieto").frames;
    for (const engine::SpriteRef& f : quieto) EXPECT_FALSE(f->calm) << f->name;
}

TEST(MovimientoReducido, TheOptionSetsTheCalmDrawingAtOnce) {
    Titulo t(false);
    EXPECT_FALSE(t.renderer.calmEnabled);
    t.menu().AlternarMovimientoReducido();
    EXPECT_TRUE(t.renderer.calmEnabled);
    Titulo calmado(true);
    EXPECT_TRUE(calmado.renderer.calmEnabled);
}

// The monster's, its arms' and its offspring's white hit flashes alternate with
// their resting pose; with reduced motion the flash is drawn as that pose.
TEST(MovimientoReducido, TheMonstersWhiteFlashesAreDrawnAsTheirRestingPose) {
    namespace art = content::boss_art;
    const struct {
        const char* que;
        art::Par destello, reposo;
    } casos[] = {
        {"body", art::CuerpoCatulu(art::Cuerpo::Golpe), art::CuerpoCatulu(art::Cuerpo::Reposo0)},
        {"arm", art::BrazoCatulu(art::Brazo::Blanco), art::BrazoCatulu(art::Brazo::Reposo0)},
        {"offspring", art::CuerpoCria(art::Cria::Blanco), art::CuerpoCria(art::Cria::Reposo0)},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        EXPECT_EQ(c.destello.base->calm, c.reposo.base);
        EXPECT_EQ(c.destello.mascara->calm, c.reposo.mascara);
        EXPECT_FALSE(c.reposo.base->calm);
        EXPECT_NE(c.destello.base->pixels, c.reposo.base->pixels);  // it does flash without reduced motion
    }
}
