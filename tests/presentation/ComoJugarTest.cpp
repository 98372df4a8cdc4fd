#include <gtest/gtest.h>

#include <string>

#include "content/OptionsContent.hpp"
#include "content/services/AdContent.hpp"
#include "content/Content.hpp"
#include "flow/Ajustes.hpp"
#include "platform/GameObject.hpp"
#include "platform/ui/UI.hpp"
#include "support/TestEngine.hpp"

namespace {

bool Tiene(const std::string& texto, const std::string& trozo) { return texto.find(trozo) != std::string::npos; }

}  // namespace

// Read alone, the first-run card and the options' card name every control of
// their layout, the helicopter included, and say how the lifebuoy flies.
TEST(ComoJugar, EachCardNamesEveryControlOfItsLayout) {
    auto e = testing_support::MakeEngine();
    Ajustes& a = Ajustes::Registrar(*e);
    struct Caso {
        bool tactil;
        std::vector<std::string> nombra, noNombra;
    } casos[] = {
        {false, {"Left", "Right", "Up", "Down", "X", "Z", "C", "H", "Escape", "Helicopter", "flies up", "drops onto"}, {"HELI", "BUOY"}},
        {true, {"bottom left", "drag", "BUOY", "BANANA", "JUMP", "HELI", "II", "flies up", "drops onto"}, {"Escape", "Keypad", " H,"}},
    };
    for (const Caso& c : casos)
        for (bool breve : {true, false}) {
            SCOPED_TRACE(std::string(c.tactil ? "phone" : "keyboard") + (breve ? ", first run" : ", options"));
            const std::string texto = content::TextoComoJugar(a, c.tactil, breve);
            for (const auto& n : c.nombra) EXPECT_TRUE(Tiene(texto, n)) << n << " in\n" << texto;
            for (const auto& n : c.noNombra) EXPECT_FALSE(Tiene(texto, n)) << n << " in\n" << texto;
        }
}

// The tips teach the lifebuoy's flight and the helicopter; in the phone layout
// they name the buttons and no key.
TEST(ComoJugar, TheAdvertTipsTeachTheLifebuoyAndTheHelicopterInEitherLayout) {
    for (bool tactil : {false, true}) {
        SCOPED_TRACE(tactil ? "phone" : "keyboard");
        std::string todo;
        for (const auto& a : content::services::Anuncios(tactil)) todo += a.title + "\n" + a.body + "\n";
        EXPECT_TRUE(Tiene(todo, "flies up from where you stand"));
        EXPECT_TRUE(Tiene(todo, "helicopter"));
        if (tactil) {
            for (const char* boton : {"BUOY", "BANANA", "JUMP", "HELI"}) EXPECT_TRUE(Tiene(todo, boton)) << boton;
            for (const char* tecla : {"(X)", "(Z)", "(A or D)", "C to", "H calls"}) EXPECT_FALSE(Tiene(todo, tecla)) << tecla;
        } else {
            for (const char* tecla : {"(X)", "(Z)", "C to", "H calls"}) EXPECT_TRUE(Tiene(todo, tecla)) << tecla;
        }
    }
}

// The keys table's Pause row says the key that always pauses, beside the two it may be given.
TEST(ComoJugar, ThePauseRowOfTheKeysSaysEscape) {
    auto e = testing_support::MakeEngine();
    content::RegisterContent(*e);
    e->LoadSceneNow(0);
    e->Frame(1.f / 60);
    engine::GameObject* panel = nullptr;  // switched off until OPTIONS opens it
    for (auto& o : e->scene().objects())
        if (o->name == "PanelOpciones") panel = o.get();
    ASSERT_TRUE(panel);
    bool visto = false;
    for (engine::Text* t : panel->GetComponentsInChildren<engine::Text>(true)) visto |= t->text == "Pause (Escape)";
    EXPECT_TRUE(visto);
}
