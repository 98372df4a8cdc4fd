#include <gtest/gtest.h>

#include <string>

#include "content/Content.hpp"
#include "platform/GameObject.hpp"
#include "platform/ads/HouseAdService.hpp"
#include "platform/ui/UI.hpp"
#include "support/TestEngine.hpp"

namespace {

constexpr int kLetraMinima = 14;  // pixels at 720 lines, the drawing's own size

// Every text and field of a scene, shown or not yet (panels, cards, windows).
int Revisar(engine::Scene& escena, const std::string& donde) {
    int textos = 0;
    for (auto& o : escena.objects()) {
        if (auto* t = o->GetComponent<engine::Text>()) {
            ++textos;
            EXPECT_GE(t->fontSize, kLetraMinima) << donde << ": " << o->name.str() << " \"" << t->text << "\"";
        }
        if (auto* f = o->GetComponent<engine::InputField>())
            EXPECT_GE(f->fontSize, kLetraMinima) << donde << ": " << o->name.str();
    }
    return textos;
}

}  // namespace

TEST(LetraMinima, EveryTextIsAtLeast14PixelsTallInBothLayouts) {
    for (bool tactil : {false, true})
        for (int escena : {0, 1}) {
            auto e = testing_support::MakeEngine();
            content::RegisterContent(*e, tactil);
            e->LoadSceneNow(escena);
            e->Frame(1.f / 60);
            const std::string donde = std::string(tactil ? "phone" : "keyboard") + " scene " + std::to_string(escena);
            EXPECT_GT(Revisar(e->scene(), donde), 30) << donde;  // the menus, cards and windows were seen
            Revisar(e->overlay(), donde + " overlay");
        }
}

// On a phone of 390 lines the picture is drawn at 390/720 of its size: the
// on-screen buttons' labels stay at least 11 pixels tall there.
TEST(LetraMinima, ThePhoneButtonsLabelsAreReadableOnA390LinePhone) {
    auto e = testing_support::MakeEngine();
    content::RegisterContent(*e, /*smartphone=*/true);
    e->LoadSceneNow(1);
    e->Frame(1.f / 60);
    int vistos = 0;
    for (const char* boton : {"BotonSaltar", "BotonPlatano", "BotonSalvavidas", "BotonHelicoptero", "BotonPausa"}) {
        engine::GameObject* b = e->Find(boton);
        ASSERT_TRUE(b) << boton;
        for (engine::Text* t : b->GetComponentsInChildren<engine::Text>(true)) {
            ++vistos;
            EXPECT_GE(t->fontSize * 390.f / 720.f, 11.f) << boton << " \"" << t->text << "\"";
        }
    }
    EXPECT_EQ(vistos, 5);
}
