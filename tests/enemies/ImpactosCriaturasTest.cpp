#include <gtest/gtest.h>

#include "enemies/EscenaCriaturas.hpp"
#include "enemies/galapago.hpp"

using namespace engine;
using testing_support::EscenaCriaturas;

namespace {

// The banana's and the lifebuoy's rows meet the real creatures: the points, the
// operation each creature exposes, and the throw used up.
TEST(ImpactosCriaturasTest, BananasAndLifebuoysOnEveryCreature) {
    struct Caso {
        const char* arma;
        const char* criatura;
        int puntos;
        const char* muerte;  // the kill counted, or none (the turtle loses a life)
    };
    for (const Caso c : {Caso{"Platano", "Tiburon", 75, "shark"}, Caso{"Salvavidas", "Tiburon", 75, "shark"},
                         Caso{"Platano", "Caracola", 50, "conch"}, Caso{"Salvavidas", "Caracola", 50, "conch"},
                         Caso{"Platano", "Galapago", 0, nullptr}, Caso{"Salvavidas", "Galapago", 150, nullptr}}) {
        SCOPED_TRACE(testing::Message() << c.arma << " on " << c.criatura);
        EscenaCriaturas s;
        GameObject& o = s.Nueva(c.criatura, {-5, -2, 0});
        const int antes = s.Score();
        auto arma = s.e->Instantiate(c.arma, o.transform().position())->ref();
        s.Frames(2);
        EXPECT_EQ(s.Score(), antes + c.puntos);
        EXPECT_EQ(arma.get(), nullptr);
        if (c.muerte) {
            EXPECT_EQ(s.Cuenta("kills", c.muerte), 1);
        } else {
            EXPECT_EQ(o.GetComponent<galapago>()->vida, 2);
        }
        EXPECT_FALSE(s.LogDice("has no"));
    }
}

}  // namespace
