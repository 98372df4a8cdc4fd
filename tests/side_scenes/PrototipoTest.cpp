#include <gtest/gtest.h>

#include "content/side_scenes/PrototipoScene.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/input/Input.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "side_scenes/ComportamientoDisparo.hpp"
#include "side_scenes/ComportamientoSprite.hpp"
#include "side_scenes/ControladorCircle.hpp"
#include "side_scenes/JugadorSprite.hpp"
#include "support/TestEngine.hpp"

using engine::InputEvent;
using engine::Key;

namespace {

constexpr float kDt = 1.f / 60.f;

// The prototype scene as it ships, driven by the arrow keys.
struct Prototipo : ::testing::Test {
    std::unique_ptr<engine::Engine> e = testing_support::MakeEngine();
    engine::Input& input = e->AddSubsystem<engine::Input>();
    engine::PhysicsWorld& physics = e->AddSubsystem<engine::PhysicsWorld>(*e);

    Prototipo() {
        content::RegisterPrototipoScene(*e);
        e->LoadSceneNow(content::kPrototipoSceneIndex);
        e->Frame(kDt);
    }
    engine::GameObject& Figura() const { return *e->Find("Figura"); }
    glm::vec2 En() const { return glm::vec2(Figura().transform().position()); }
    void Tecla(Key k, double segundos) {
        input.Feed({InputEvent::KeyDown, k});
        e->Frame(kDt);
        input.Feed({InputEvent::KeyUp, k});
        testing_support::RunFor(*e, segundos);
    }
    int Disparos() const {
        int n = 0;
        for (const auto& o : e->scene().objects())
            if (o->GetComponent<ComportamientoDisparo>() && !o->destroyRequested()) ++n;
        return n;
    }
    int Recogidas() const { return static_cast<int>(e->FindAllWithTag("noAfectaDisparo").size()); }
    const JugadorSprite& Muros() const { return *JugadorSprite::Instance(); }
    bool AlgunMuro() const { return Muros().arriba || Muros().abajo || Muros().derecha || Muros().izquierda; }
};

}  // namespace

TEST_F(Prototipo, OneArrowSlidesTheFigureToTheEdgeWhereItStaysThenAlongIt) {
    ASSERT_EQ(En(), glm::vec2(0.f));
    Tecla(Key::Right, 4.0);  // more than the slide takes
    EXPECT_FLOAT_EQ(En().x, 3.9f);
    EXPECT_FLOAT_EQ(En().y, 0.f);
    testing_support::RunFor(*e, 1.0);
    EXPECT_FLOAT_EQ(En().x, 3.9f);  // held at the edge, still sliding into it

    Tecla(Key::Up, 0.3);
    EXPECT_FLOAT_EQ(En().x, 3.9f);
    EXPECT_GT(En().y, 0.5f);
    testing_support::RunFor(*e, 2.0);
    EXPECT_FLOAT_EQ(En().y, 2.8f);
}

TEST_F(Prototipo, TheFigureMovesAtItsSpeedPerSecond) {
    auto* c = Figura().GetComponent<ControladorCircle>();
    c->velocidad = 0.1f;  // the behaviour's own default
    Tecla(Key::Left, 10.0);
    EXPECT_NEAR(En().x, -0.1f * 10.f, 0.01f);
}

TEST_F(Prototipo, AWallTouchedBeforeAnyPickUpFiresNothing) {
    Tecla(Key::Right, 4.0);  // along y 0 no card is in the way
    EXPECT_EQ(Recogidas(), 0);
    EXPECT_EQ(Disparos(), 0);
    EXPECT_FALSE(AlgunMuro());
}

TEST_F(Prototipo, EachWallContactFiresOnePickedUpCard) {
    Tecla(Key::Up, 2.0);  // through the card above the start, into the top wall
    ASSERT_EQ(Recogidas(), 1);
    engine::GameObject* carta = e->FindWithTag("noAfectaDisparo");
    EXPECT_TRUE(carta->GetComponent<ComportamientoSprite>()->puedeDisparar);
    EXPECT_EQ(Disparos(), 1);
    EXPECT_FALSE(carta->GetComponent<ComportamientoSprite>()->sensibleADisparo->activeSelf());
    EXPECT_FALSE(AlgunMuro());  // the fire clears the walls it was caused by

    testing_support::RunFor(*e, 1.0);  // still held against the top wall: no second entry
    EXPECT_EQ(Disparos(), 1);

    Tecla(Key::Down, 3.0);  // down to the bottom wall: the same card fires again
    EXPECT_EQ(Disparos(), 2);

    Tecla(Key::Left, 3.0);  // along the bottom, over a second card, into the left wall
    EXPECT_EQ(Recogidas(), 2);
    EXPECT_EQ(Disparos(), 3);  // one card fires per contact, not both

    // A card that may not fire stays quiet, and the wall contact still clears.
    for (engine::GameObject* o : e->FindAllWithTag("noAfectaDisparo"))
        o->GetComponent<ComportamientoSprite>()->puedeDisparar = false;
    Tecla(Key::Up, 3.0);
    EXPECT_EQ(Disparos(), 3);
    EXPECT_FALSE(AlgunMuro());
}
