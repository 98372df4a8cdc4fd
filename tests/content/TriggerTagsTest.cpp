#include <gtest/gtest.h>

#include "allies/Torero.hpp"
#include "allies/powerups.hpp"
#include "boss/animBaseCatulu2.hpp"
#include "boss/colisionadorBrazoCatulu.hpp"
#include "boss/efectoElectrico.hpp"
#include "boss/miniCatulu.hpp"
#include "enemies/Caracola.hpp"
#include "enemies/DestruccionEnemigos.hpp"
#include "enemies/Pina.hpp"
#include "enemies/Tiburon.hpp"
#include "enemies/galapago.hpp"
#include "enemies/huevo.hpp"
#include "platform/GameObject.hpp"
#include "player/Platano.hpp"
#include "player/Salvavidas.hpp"
#include "side_scenes/ComportamientoDisparo.hpp"
#include "side_scenes/JugadorSprite.hpp"

namespace {

// Every behaviour of the game that handles trigger entries says which tags it
// looks for: one that did not would be paired with every trigger it touches.
TEST(TriggerTagsTest, EveryBehaviourThatHandlesEntriesSaysWhichTagsItLooksFor) {
    struct Case {
        const char* what;
        bool handles, declares;
    };
    const Case cases[] = {
#define CASE(T) {#T, engine::HandlesTriggerEntries<T>(), engine::DeclaresTriggerTags<T>()}
        CASE(Torero), CASE(powerups), CASE(animBaseCatulu2), CASE(colisionadorBrazoCatulu),
        CASE(efectoElectrico), CASE(miniCatulu), CASE(Caracola), CASE(DestruccionEnemigos),
        CASE(Pina), CASE(Tiburon), CASE(galapago), CASE(huevo), CASE(Platano), CASE(Salvavidas),
        CASE(ComportamientoDisparo), CASE(JugadorSprite),
#undef CASE
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(c.handles) << c.what;
        EXPECT_TRUE(c.declares) << c.what;
    }
}

}  // namespace
