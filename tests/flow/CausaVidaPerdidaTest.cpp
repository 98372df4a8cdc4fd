#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "player/EscenaJugador.hpp"

using testing_support::EscenaJugador;

namespace {

struct Caso {
    const char* nombre;
    std::function<void(GameManager&)> perder;  // how the life goes
    const char* causa;
    int banner;  // the design's banner that shows at once, -1 for none of its own
};

}  // namespace

// The health case has no banner of its own; either cause is said under the
// life-lost banner and stays through the revival, whatever hides the banners.
TEST(CausaVidaPerdida, TheCauseIsSaidAndKeptThroughTheRevival) {
    const Caso casos[] = {
        {"health", [](GameManager& gm) { gm.salud = 1; gm.RestarSalud(); }, "OUT OF HEALTH", -1},
        {"time", [](GameManager& gm) { gm.tiempoQueQueda = 0; }, "OUT OF TIME", GameManager::kAvisoTiempoAgotado},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        EscenaJugador s;
        s.Correr(0.5);
        GameManager& gm = s.gm();
        ASSERT_TRUE(gm.causaVidaPerdida);
        EXPECT_FALSE(gm.causaVidaPerdida->activeSelf());
        c.perder(gm);
        s.e->Frame(testing_support::kDt);
        EXPECT_EQ(gm.vida, 2);
        EXPECT_TRUE(gm.causaVidaPerdida->activeSelf());
        EXPECT_EQ(gm.textoCausaVidaPerdida->text, c.causa);
        EXPECT_TRUE(s.Aviso(GameManager::kAvisoVidaPerdida));
        if (c.banner >= 0) EXPECT_TRUE(s.Aviso(c.banner));
        const double desde = s.e->time().time;
        s.CorrerHasta(desde, 1.0);
        EXPECT_FALSE(s.Aviso(GameManager::kAvisoVidaPerdida));  // the banner keeps its own half second
        gm.Invoke("OcultarAvisos", 0.f);  // a power-up's pending hide
        s.CorrerHasta(desde, 1.9);
        EXPECT_TRUE(gm.causaVidaPerdida->activeSelf());
        EXPECT_EQ(gm.textoCausaVidaPerdida->text, c.causa);
        s.CorrerHasta(desde, 2.3);  // the revival is over, the clock runs again
        EXPECT_FALSE(gm.causaVidaPerdida->activeSelf());
    }
}
