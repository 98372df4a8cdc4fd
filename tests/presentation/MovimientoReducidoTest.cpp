#include <gtest/gtest.h>

#include <string>

#include "content/Content.hpp"
#include "flow/Ajustes.hpp"
#include "platform/GameObject.hpp"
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
