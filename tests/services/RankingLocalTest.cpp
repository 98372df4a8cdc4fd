/*
 * Follows the local ranking from its stored JSON text, through the table in memory, to the
 * coloured lines on the panel. The helpers build start tables as stored text; a test hands that
 * text to EscenaRanking, or starts without any, submits runs with Entrar and compares the saved
 * text, the order in memory or the display. Format and drawing are also checked with no scene,
 * through the static functions Serialize, Parse and Texto.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "services/EscenaRanking.hpp"

using testing_support::EscenaRanking;
using Entry = rankingLocal::ScoreEntry;

namespace {

// Goes through the game's own Serialize, so a start table is written exactly as a save would write
// it and can be compared with Guardado directly.
std::string Tabla(const std::vector<std::pair<std::string, int>>& filas) {
    std::vector<Entry> e;
    for (auto& [n, s] : filas) e.push_back({n, s});
    return rankingLocal::Serialize(rankingLocal::RankingData(e));
}

std::vector<int> Scores(const rankingLocal& t) {
    std::vector<int> out;
    for (auto& e : t.ranking) out.push_back(e.score);
    return out;
}

// Ten entries named A0..A9 scoring 1000, 950, ..., 550, then `ultimo` in place 10.
std::string Llena(int ultimo) {
    std::vector<std::pair<std::string, int>> filas;
    // Nine rows, from A0 with 1000 down to A8 with 600. `ultimo` fills the tenth place, so it must
    // not exceed 600 if the table is to start in order.
    for (int i = 0; i < 9; ++i) filas.push_back({"A" + std::to_string(i), 1000 - 50 * i});
    filas.push_back({"A9", ultimo});
    return Tabla(filas);
}

}  // namespace

TEST(RankingLocal, FirstRunStoresOneEntryAndTheName) {
    EscenaRanking s;
    EXPECT_TRUE(s.tabla().ranking.empty());
    // Loading with nothing stored writes nothing: the key appears with the first entry.
    EXPECT_FALSE(s.store->HasKey("LocalRanking"));
    s.Entrar(700, "Ana");
    EXPECT_EQ(s.Guardado(), R"({"entries":[{"playerName":"Ana","score":700}]})");
    EXPECT_EQ(s.store->GetString("PlayerName"), "Ana");
    EXPECT_TRUE(s.e->log().Contains("Saved name: Ana"));
    EXPECT_FALSE(s.gestor().panelPonerNombre->activeSelf());
    EXPECT_TRUE(s.gestor().panelRankingLocal->activeSelf());
    // The display started after the entry went in.
    EXPECT_EQ(s.Mostrado().substr(0, 47), "<color=#E37373>1.Ana...................00000700");
}

TEST(RankingLocal, StoredTextIsCompactOrderedAndEscaped) {
    EXPECT_EQ(Tabla({}), R"({"entries":[]})");
    // Accents and apostrophes are kept as they are, the backslash is doubled and the tab becomes
    // \t. 2147483647 is the largest 32-bit int, so it must pass unchanged.
    EXPECT_EQ(Tabla({{"José", -5}, {"a\\b'c", 0}, {"tab\there", 2147483647}}),
              "{\"entries\":[{\"playerName\":\"José\",\"score\":-5},{\"playerName\":\"a\\\\b'c\",\"score\":0},"
              "{\"playerName\":\"tab\\there\",\"score\":2147483647}]}");
    // And it reads back as it was written.
    rankingLocal::RankingData d;
    std::string error;
    ASSERT_TRUE(rankingLocal::Parse(Tabla({{"José", -5}, {"x\"y", 3}}), d, error));
    EXPECT_EQ(d.entries, (std::vector<Entry>{{"José", -5}, {"x\"y", 3}}));
}

TEST(RankingLocal, DamagedStoredTextIsLoggedEmptiedAndRepairedByTheNextSave) {
    // Four kinds of damage: text cut short, a list where an object is expected, a score written as
    // a string, and a score too large for an int.
    for (std::string malo : {std::string("{\"entries\":[{\"playerName\":\"A\""), std::string("[1,2]"),
                             std::string(R"({"entries":[{"playerName":"A","score":"12"}]})"),
                             std::string(R"({"entries":[{"playerName":"A","score":99999999999}]})")}) {
        SCOPED_TRACE(malo);
        EscenaRanking s(&malo);
        EXPECT_TRUE(s.tabla().ranking.empty());
        EXPECT_TRUE(s.e->log().Contains("Could not load the local ranking"));
        s.Entrar(10, "Bo");
        // The save replaces the damaged text completely, and the new entry is the only one in it.
        EXPECT_EQ(s.Guardado(), R"({"entries":[{"playerName":"Bo","score":10}]})");
    }
}

TEST(RankingLocal, TheEleventhGoesAndTiesKeepTheOlderAbove) {
    {
        const std::string llena = Llena(500);
        EscenaRanking s(&llena);
        s.Entrar(500, "Nuevo");  // placed 11th, after the older 500, and dropped
        // The stored text is the same as before the run, so the older 500 kept its place.
        EXPECT_EQ(s.Guardado(), llena);
        s.Entrar(501, "Nuevo");
        // 501 beats the last 500, which drops to 11th place and is removed.
        EXPECT_EQ(Scores(s.tabla()), (std::vector<int>{1000, 950, 900, 850, 800, 750, 700, 650, 600, 501}));
    }
    {
        EscenaRanking s;
        s.Entrar(300, "Primero");
        s.Entrar(300, "Segundo");
        // The higher score goes on top, which leaves the two tied at 300 in places 1 and 2 in the
        // order they came.
        s.Entrar(400, "Tercero");
        ASSERT_EQ(s.tabla().ranking.size(), 3u);
        EXPECT_EQ(s.tabla().ranking[1].playerName, "Primero");
        EXPECT_EQ(s.tabla().ranking[2].playerName, "Segundo");
    }
}

TEST(RankingLocal, AHandEditedLongTableLoadsWholeAndLosesOnlyTheEleventh) {
    std::vector<std::pair<std::string, int>> filas;
    // P0 has 1200 and P11 has 100, in steps of 100.
    for (int i = 0; i < 12; ++i) filas.push_back({"P" + std::to_string(i), 1200 - 100 * i});
    const std::string larga = Tabla(filas);
    EscenaRanking s(&larga);
    // Loading does not trim; an entry is removed only when a new one goes in.
    EXPECT_EQ(s.tabla().ranking.size(), 12u);
    s.Entrar(50, "Z");  // 13 entries; the 11th (P10, 200) goes
    ASSERT_EQ(s.tabla().ranking.size(), 12u);
    // P11 has moved up into the place of P10. One removal per new entry keeps a long table at 12.
    EXPECT_EQ(s.tabla().ranking[10].playerName, "P11");
    EXPECT_EQ(s.tabla().ranking[11].playerName, "Z");
    // The display shows the first ten only.
    const std::string texto = rankingUI::Texto(s.tabla().ranking);
    EXPECT_NE(texto.find("10.P9"), std::string::npos);
    EXPECT_EQ(texto.find("P11"), std::string::npos);
}

TEST(RankingLocal, NamesAreCheckedAgainstTheTwentyOneCharacters) {
    EscenaRanking s;
    s.gestor().MostrarPanelPonerNombre();
    EXPECT_FALSE(s.gestor().panelGameOver->activeSelf());
    for (char c : std::string(gestorRankingLocal::kRefusados)) {
        // The refused character sits in the middle, so one anywhere in the name is enough to
        // reject it.
        const std::string nombre = std::string("ab") + c + "cd";
        SCOPED_TRACE(nombre);
        s.gestor().inputField->text = nombre;
        s.gestor().MostrarRankingLocal();
        EXPECT_EQ(s.gestor().invalidNameText->text, "Invalid name, please use only letters or numbers");
        // A refused name must leave no trace: neither the name nor an entry is stored.
        EXPECT_FALSE(s.store->HasKey("PlayerName"));
        EXPECT_FALSE(s.store->HasKey("LocalRanking"));
    }
    EXPECT_EQ(gestorRankingLocal::kRefusados.size(), 21u);
    EXPECT_FALSE(gestorRankingLocal::NombreValido(""));
    // Accented letters and punctuation outside the refused list pass, whatever the error text says
    // about letters or numbers.
    for (const char* bueno : {"Zoë", "Ñandú", "O'Neil", "Jean-Luc", "J.R.", "a,b;c/d=e[f]", "007"})
        EXPECT_TRUE(gestorRankingLocal::NombreValido(bueno)) << bueno;
    // A refused try leaves the name panel open; the error stays after a good one.
    EXPECT_TRUE(s.gestor().panelPonerNombre->activeSelf());
    EXPECT_FALSE(s.gestor().panelRankingLocal->activeSelf());
    s.Entrar(5, "Zoë");
    EXPECT_EQ(s.store->GetString("PlayerName"), "Zoë");
    EXPECT_EQ(s.gestor().invalidNameText->text, "Invalid name, please use only letters or numbers");
}

TEST(RankingLocal, TheDisplayDrawsTenColouredDottedLines) {
    // 25 letters, so the display has to cut it: 20 are drawn, in the tenth line as well, where the
    // longer place number takes one of the dots.
    const std::string nombre25 = "ABCDEFGHIJKLMNOPQRSTUVWXY";
    std::vector<Entry> t;
    for (int i = 0; i < 10; ++i) t.push_back({nombre25, 100 - i});
    t[1] = {"Ann", -5};
    t[2] = {"Ünal", 123456789};  // longer than eight digits: not cut
    const std::string texto = rankingUI::Texto(t);
    std::vector<std::string> lineas;
    // Cuts the text after each closing tag, which is 8 characters long. The line break stands
    // before that tag and so belongs to its line.
    for (std::size_t p = 0, q; (q = texto.find("</color>", p)) != std::string::npos; p = q + 8)
        lineas.push_back(texto.substr(p, q + 8 - p));
    ASSERT_EQ(lineas.size(), 10u);
    EXPECT_EQ(lineas[0], "<color=#E37373>1.ABCDEFGHIJKLMNOPQRST..00000100\n</color>");
    EXPECT_EQ(lineas[1], "<color=#C7CF5C>2.Ann...................000000-5\n</color>");
    EXPECT_EQ(lineas[2], "<color=#78ABD6>3.Ünal..................123456789\n</color>");
    EXPECT_EQ(lineas[9], "<color=#9EBFDB>10.ABCDEFGHIJKLMNOPQRST.00000091\n</color>");
    // Empty places, and every colour in place order.
    const std::string vacia = rankingUI::Texto({});
    EXPECT_NE(vacia.find("<color=#E37373>1.------------..........00000000\n</color>"), std::string::npos);
    EXPECT_NE(vacia.find("<color=#9EBFDB>10.------------.........00000000\n</color>"), std::string::npos);
    // Each search starts where the last colour was found, so a colour out of place order is not
    // found and fails.
    std::size_t desde = 0;
    for (const char* c : {"E37373", "C7CF5C", "78ABD6", "FAB540", "D98CE8", "A6DBB5", "5EC7D9", "F0E373", "E0A1BA", "9EBFDB"}) {
        desde = vacia.find(std::string("<color=#") + c + ">", desde);
        ASSERT_NE(desde, std::string::npos) << c;
    }
    // The minus sign counts as a digit: -5 is two wide and gets six zeros, giving 000000-5.
    EXPECT_EQ(rankingUI::GetDigitsCount(-5), 2);
    EXPECT_EQ(rankingUI::GetDigitsCount(10), 2);
}

TEST(RankingLocal, ALongNameIsStoredWhole) {
    EscenaRanking s;
    const std::string largo = "ABCDEFGHIJKLMNOPQRSTUVWXY";
    s.Entrar(42, largo);
    EXPECT_EQ(s.Guardado(), R"({"entries":[{"playerName":"ABCDEFGHIJKLMNOPQRSTUVWXY","score":42}]})");
    // Only the drawn line is cut to 20 letters; the stored name keeps its 25.
    EXPECT_NE(s.Mostrado().find("1.ABCDEFGHIJKLMNOPQRST..00000042"), std::string::npos);
}

TEST(RankingLocal, ClearEmptiesAndSaves) {
    const std::string llena = Llena(500);
    EscenaRanking s(&llena);
    s.tabla().ClearRanking();
    // Clearing saves at once and leaves an empty list in the store rather than removing the key.
    EXPECT_EQ(s.Guardado(), R"({"entries":[]})");
}
