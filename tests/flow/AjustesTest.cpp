#include <gtest/gtest.h>

#include "flow/Ajustes.hpp"
#include "platform/Engine.hpp"
#include "platform/input/Input.hpp"

using engine::Key;

namespace {

// The keys a replay or the bot put in Input, other than the defaults.
engine::InputBindings Otras() {
    auto b = engine::DefaultBindings().WithText("banana=V,None,PadX");
    EXPECT_TRUE(b);
    return *b;
}

}  // namespace

// With the stored keys out of play (a replay, the bot), an option changed in the
// run (a volume) leaves alone the keys that whoever drives the input set.
TEST(AjustesTest, AnOptionChangedWithoutTheStoredKeysLeavesTheInputsKeys) {
    engine::EngineOptions eo;
    eo.echoLog = false;
    engine::Engine e(std::move(eo));
    engine::Input& input = e.AddSubsystem<engine::Input>();
    Ajustes& a = Ajustes::Registrar(e);
    a.teclasGuardadas = false;
    input.SetBindings(Otras());
    e.Frame(1.f / 60);
    ASSERT_EQ(input.bindings(), Otras());

    a.musica = 40;
    a.Aplicar();
    e.Frame(1.f / 60);
    EXPECT_EQ(input.bindings(), Otras());
    EXPECT_EQ(input.bindings().Find("banana")->keys[0], Key::V);
}

// With them in play, they are what Input gets.
TEST(AjustesTest, TheStoredKeysGoToTheInput) {
    engine::EngineOptions eo;
    eo.echoLog = false;
    engine::Engine e(std::move(eo));
    engine::Input& input = e.AddSubsystem<engine::Input>();
    Ajustes& a = Ajustes::Registrar(e);
    ASSERT_EQ(a.Asignar("banana", 0, Key::V), "");
    e.Frame(1.f / 60);
    EXPECT_EQ(input.bindings().Find("banana")->keys[0], Key::V);
}

// The window's place comes back with its size; a store that never had one
// leaves it to be centred, and the shake options come back too.
TEST(AjustesTest, TheWindowsPlaceAndTheMotionOptionsAreKept) {
    engine::EngineOptions eo;
    eo.echoLog = false;
    engine::Engine e(std::move(eo));
    {
        Ajustes a(e);
        a.Cargar();
        EXPECT_FALSE(a.ventanaX || a.ventanaY);
        EXPECT_TRUE(a.sacudida);
        EXPECT_FALSE(a.movimientoReducido);
        a.ventanaX = -1200;  // a display to the left of the main one
        a.ventanaY = 64;
        a.sacudida = false;
        a.movimientoReducido = true;
        a.Guardar();
    }
    Ajustes b(e);
    b.Cargar();
    ASSERT_TRUE(b.ventanaX && b.ventanaY);
    EXPECT_EQ(*b.ventanaX, -1200);
    EXPECT_EQ(*b.ventanaY, 64);
    EXPECT_FALSE(b.sacudida);
    EXPECT_TRUE(b.movimientoReducido);
    EXPECT_FALSE(b.SacudidaEnUso());
}

// The UI size is one this build offers: a stored 125 or 150 comes back, anything
// else (a damaged store) is the design's 100; a size from the command line is
// in use until the player picks one in OPTIONS, and is never stored by itself.
TEST(AjustesTest, TheUISizeIsOneOfThreeAndTheCommandLinesHoldsUntilOneIsPicked) {
    const struct {
        int stored;
        int loaded;
    } cases[] = {{125, 125}, {150, 150}, {100, 100}, {130, 100}, {0, 100}, {-150, 100}, {1500, 100}};
    for (const auto& c : cases) {
        engine::EngineOptions eo;
        eo.echoLog = false;
        engine::Engine e(std::move(eo));
        e.settings().SetInt("opciones.tamanoUI", c.stored);
        Ajustes a(e);
        a.Cargar();
        EXPECT_EQ(a.tamanoUI, c.loaded) << c.stored;
        EXPECT_FLOAT_EQ(a.EscalaUI(), c.loaded / 100.f) << c.stored;
    }
    engine::EngineOptions eo;
    eo.echoLog = false;
    engine::Engine e(std::move(eo));
    Ajustes a(e);
    a.tamanoUIForzado = 150;
    a.Cargar();
    EXPECT_EQ(a.TamanoUIEnUso(), 150);
    a.Guardar();
    EXPECT_EQ(e.settings().GetInt("opciones.tamanoUI", 0), 100);  // the stored one, not the command line's
    a.SiguienteTamanoUI();                                         // picked after 150: back to 100
    EXPECT_FALSE(a.tamanoUIForzado);
    EXPECT_EQ(a.TamanoUIEnUso(), 100);
    a.SiguienteTamanoUI();
    EXPECT_EQ(e.settings().GetInt("opciones.tamanoUI", 0), 125);
}
