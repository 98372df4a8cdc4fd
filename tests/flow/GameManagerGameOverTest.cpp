/*
 * Plays runs to their last life in scenes built by EscenaPartida and checks what the game over
 * leaves behind: panel texts, time scale, sounds, stored settings and adverts asked for. The usual
 * path is to seed settings through Opciones, draw a score or saved count, lose lives, then compare
 * the manager's texts with the writes, scores sent and advert calls that the scene recorded.
 * Settings carry state from one run to the next, either across a reload inside one scene or
 * through a database file shared by two scenes. After a retry s.gm() must be fetched again,
 * because the reload brings a new manager.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <sqlite3.h>
#include <unistd.h>

#include "flow/GameManagerEscena.hpp"
#include "spawning/ArrojarObjetos.hpp"

using engine::SoundEvent;
using testing_support::EscenaPartida;

namespace {

// The tag also goes into the object's name, so two calls with one tag give two objects that differ
// in nothing but identity.
engine::GameObject& ConTag(engine::Engine& e, const std::string& tag) {
    engine::GameObject& o = e.CreateObject("Objeto" + tag);
    o.tag = tag;
    return o;
}

// The last life lost by damage: the whole sequence, in one scene.
TEST(GameManagerGameOverTest, LastLifeByDamageEndsTheRun) {
    EscenaPartida s;
    GameManager& gm = s.gm();
    const std::vector<std::string> limpiados = {"Nino",       "Caracola", "Tiburon", "Neutralizado", "Lancha",
                                                "Pina",       "Salvavidas", "Platano", "Puntos",     "Galapago",
                                                "Torero",     "catulu",   "miniCatulu"};
    std::vector<engine::GameObject*> objetos;
    for (auto& tag : limpiados) objetos.push_back(&ConTag(*s.e, tag));
    // A second object with an already used tag: clearing must reach every object with that tag,
    // not just the first one found.
    objetos.push_back(&ConTag(*s.e, "Nino"));
    // This tag is not in the list above, so the object must still be active after the clearing.
    engine::GameObject& otro = ConTag(*s.e, "Jugador");
    ArrojarObjetos& director = s.e->CreateObject("ArrojarObjetos").AddComponent<ArrojarObjetos>();
    s.e->Frame(1.f / 60.f);
    gm.RedibujarScore(320);
    gm.RedibujarVidasSalvadas(4);
    // Lives and health are set directly to 1, so a single point of damage takes both to 0 in one
    // call.
    gm.vida = 1;
    gm.salud = 1;

    gm.RestarSalud();

    EXPECT_EQ(gm.vida, 0);
    // With no life left health is not refilled; it stays at 0 and the bar is drawn empty.
    EXPECT_EQ(gm.salud, 0);
    EXPECT_EQ(s.Rellenos(), std::vector<float>(5, 0.f));
    EXPECT_EQ(s.Vidas(), std::vector<bool>(3, false));
    EXPECT_TRUE(gm.panelGameOver->activeSelf());
    EXPECT_EQ(s.e->time().timeScale, 0.f);
    for (auto& b : gm.boton_gb) EXPECT_FALSE(b->activeSelf());
    for (auto* o : objetos) EXPECT_FALSE(o->activeSelf()) << o->tag;
    EXPECT_TRUE(otro.activeSelf());
    EXPECT_EQ(s.Sonidos(SoundEvent::Play, "MusicaGameOver"), 1);
    EXPECT_EQ(s.Sonidos(SoundEvent::Stop, "Musica"), 1);
    EXPECT_FALSE(Jugador::Instance()->PuedeJugar());
    EXPECT_FALSE(director.puedeInstanciar);
    EXPECT_EQ(gm.textoScore_gOver->text, "SCORE: 00000320");
    EXPECT_EQ(gm.textoSaved_gOver->text, "SAVED: 4");
    EXPECT_EQ(gm.tocaAnuncio, 1);
    EXPECT_TRUE(s.e->log().Contains("Valor tocaAnuncio es: 1"));
    // One life lost brings the counter to 1, and the interstitial is due at 4, so no advert call
    // may appear here.
    EXPECT_TRUE(s.anuncio().llamadas.empty());

    // The game stands still: frames go on, the clock and the delayed calls do not.
    const float tiempo = gm.tiempoQueQueda;
    s.Correr(5.0);
    // Exact comparison is right here: at time scale 0 nothing is subtracted from the clock, so the
    // value has no rounding to allow for.
    EXPECT_EQ(gm.tiempoQueQueda, tiempo);

    // The area is cleared once per scene: a second call leaves new objects alone.
    engine::GameObject& tarde = ConTag(*s.e, "Nino");
    gm.MostrarPanelGameOver();
    EXPECT_TRUE(tarde.activeSelf());
}

// Best score and best saved count against the device's records.
TEST(GameManagerGameOverTest, RecordsAgainstTheStoredBest) {
    struct Caso {
        const char* nombre;
        std::optional<int> guardado;
        int score;
        const char* maxTexto;
        // Font size expected on the run's own score text, not on the best-score text: 39 when the
        // run equals or beats the best, 36 when it falls short.
        int fuente;
        // An empty value means the key must still be absent after the run, which is not the same
        // as a stored 0.
        std::optional<int> guardadoDespues;
        std::vector<int> enviados;
    } casos[] = {
        {"first run, 0 points", std::nullopt, 0, "NEW RECORD! \n MAX SCORE: 00000000", 39, std::nullopt, {}},
        {"tie", 500, 500, "NEW RECORD! \n MAX SCORE: 00000500", 39, 500, {}},
        {"new best by one", 500, 501, "NEW RECORD! \n MAX SCORE: 00000501", 39, 501, {501}},
        {"below the best", 500, 499, "MAX SCORE: 00000500", 36, 500, {}},
        {"first run with points", std::nullopt, 75, "NEW RECORD! \n MAX SCORE: 00000075", 39, 75, {75}},
        {"best of nine digits", 123456789, 5, "MAX SCORE: 123456789", 36, 123456789, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        EscenaPartida::Opciones o;
        // The key is seeded only when the case has a value, so the first-run cases really start
        // without it.
        if (c.guardado) o.guardado = {{"maxScore_", *c.guardado}};
        EscenaPartida s(std::move(o));
        GameManager& gm = s.gm();
        gm.RedibujarScore(c.score);
        // A fresh run has three lives, so this reaches the game over, where the texts are written
        // and the records compared.
        s.PerderVidas(3);
        EXPECT_EQ(gm.textoMaxScore_gOver->text, c.maxTexto);
        EXPECT_EQ(gm.textoScore_gOver->text, "SCORE: " + fmt::format("{:08}", c.score));
        EXPECT_EQ(gm.textoScore_gOver->fontSize, c.fuente);
        EXPECT_EQ(gm.maxScore, c.guardadoDespues.value_or(0));
        EXPECT_EQ(s.e->settings().HasKey("maxScore_"), c.guardadoDespues.has_value());
        if (c.guardadoDespues) {
            EXPECT_EQ(s.e->settings().GetInt("maxScore_"), *c.guardadoDespues);
        }
        // Equalling the best earns the record title but no write; only beating it does. A score of
        // 500 against 500 leaves both optionals equal and expects 0 writes, 501 against 500
        // expects 1, and 75 against no record expects 1 because an empty optional differs from any
        // value.
        const bool escrito = c.guardadoDespues && c.guardadoDespues != c.guardado;
        EXPECT_EQ(s.escrituras["maxScore_"], escrito ? 1 : 0);
        EXPECT_EQ(s.enviados, c.enviados);
    }
}

// Saved counts follow the same rule as scores, with a tie titled as a record but not written. The
// difference is that a new best, such as 8 against 7, is stored and nothing is sent.
TEST(GameManagerGameOverTest, SavedRecordsAreStoredAndSentNowhere) {
    struct Caso {
        std::optional<int> guardado;
        int saved;
        const char* maxTexto;
        int fuente;
        int guardadoDespues;
        int escrituras;
    } casos[] = {
        {std::nullopt, 0, "NEW RECORD! \n MAX SAVED: 0", 39, 0, 0},
        {7, 7, "NEW RECORD! \n MAX SAVED: 7", 39, 7, 0},
        {7, 8, "NEW RECORD! \n MAX SAVED: 8", 39, 8, 1},
        {7, 6, "MAX SAVED: 7", 36, 7, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.saved);
        EscenaPartida::Opciones o;
        if (c.guardado) o.guardado = {{"maxSaved_", *c.guardado}};
        EscenaPartida s(std::move(o));
        GameManager& gm = s.gm();
        gm.RedibujarVidasSalvadas(c.saved);
        s.PerderVidas(3);
        EXPECT_EQ(gm.textoMaxSaved_gOver->text, c.maxTexto);
        EXPECT_EQ(gm.textoSaved_gOver->text, "SAVED: " + std::to_string(c.saved));
        EXPECT_EQ(gm.textoSaved_gOver->fontSize, c.fuente);
        EXPECT_EQ(gm.maxSaved, c.guardadoDespues);
        // The default of -1 stands for a missing key. In the first case nothing was stored before
        // and 0 does not beat 0, so -1 is expected; the other cases expect the best value itself.
        EXPECT_EQ(s.e->settings().GetInt("maxSaved_", -1), c.escrituras || c.guardado ? c.guardadoDespues : -1);
        EXPECT_EQ(s.escrituras["maxSaved_"], c.escrituras);
        EXPECT_TRUE(s.enviados.empty());
    }
}

// Counted across runs: the fourth life lost shows an interstitial, the fifth loads
// the next and starts again, and every run reads where the last one stopped.
TEST(GameManagerGameOverTest, CadenceCounterAcrossRuns) {
    EscenaPartida s;
    std::vector<int> cuentas;
    std::vector<std::string> anuncios;
    // Loses one life and notes the stored counter, then prefixes each advert call with the number
    // of lives lost so far, so "4ShowAd" means the call came with the fourth. Both call lists are
    // emptied afterwards, or an old call would be counted again at the next life. The manager is
    // fetched on each use because a retry replaces it.
    auto perder = [&] {
        s.gm().RestarVida();
        cuentas.push_back(s.e->settings().GetInt("tocaAnuncio_", -1));
        for (auto& l : s.anuncio().llamadas) anuncios.push_back(std::to_string(cuentas.size()) + l);
        for (auto& l : s.cargador().llamadas) anuncios.push_back(std::to_string(cuentas.size()) + l);
        s.anuncio().llamadas.clear();
        s.cargador().llamadas.clear();
    };
    for (int run = 0; run < 3; ++run) {
        for (int i = 0; i < 3; ++i) perder();
        EXPECT_EQ(s.e->time().timeScale, 0.f);
        s.gm().IntentarDeNuevo();
        s.e->Frame(1.f / 60.f);  // the reload
        s.e->Frame(1.f / 60.f);  // the new run's on start
        // The new manager must start from the stored count: 3 after the first run, 1 after the
        // second and 4 after the third.
        EXPECT_EQ(s.gm().tocaAnuncio, cuentas.back());
    }
    // Nine lives in three runs. The fifth loss brings the count to 5, which is stored as 0, so the
    // sixth gives 1 and the ninth is at 4 again.
    EXPECT_EQ(cuentas, (std::vector<int>{1, 2, 3, 4, 0, 1, 2, 3, 4}));
    EXPECT_EQ(anuncios, (std::vector<std::string>{"4ShowAd", "5LoadAd", "9ShowAd"}));
}

// With the counter at 3 the last life shows the interstitial over the game-over panel.
TEST(GameManagerGameOverTest, InterstitialComesAfterThePanel) {
    // Starting from 1, two lives bring the counter to 3 without an advert, and the third brings it
    // to 4 on the same call that ends the run.
    EscenaPartida s({.guardado = {{"tocaAnuncio_", 1}}});
    s.PerderVidas(2);
    EXPECT_TRUE(s.anuncio().llamadas.empty());
    s.PerderVidas(1);
    EXPECT_EQ(s.anuncio().llamadas, std::vector<std::string>{"ShowAd"});
    EXPECT_EQ(s.anuncio().conPanel, std::vector<bool>{true});
    EXPECT_TRUE(s.cargador().llamadas.empty());
}

// Records and the counter survive the program being closed and started again.
TEST(GameManagerGameOverTest, RecordsAndCounterSurviveALaunch) {
    // The process id keeps test processes running side by side out of each other's files, and the
    // removal below clears what an earlier process with the same id may have left.
    const auto dir = std::filesystem::temp_directory_path() / ("lifeguard-gm-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    const auto archivo = dir / "settings.db";
    {
        // The block ends the first scene before the second opens the same file, so the values can
        // reach the second scene only through the database.
        EscenaPartida s({.store = std::make_unique<engine::SqliteSettings>(archivo)});
        s.gm().RedibujarScore(250);
        s.gm().RedibujarVidasSalvadas(3);
        s.PerderVidas(3);
    }
    {
        EscenaPartida s({.store = std::make_unique<engine::SqliteSettings>(archivo)});
        EXPECT_EQ(s.gm().tocaAnuncio, 3);
        EXPECT_TRUE(s.e->log().Contains("Valor tocaAnuncio es: 3"));
        s.gm().RedibujarScore(100);
        s.PerderVidas(3);
        EXPECT_EQ(s.gm().textoMaxScore_gOver->text, "MAX SCORE: 00000250");
        EXPECT_EQ(s.gm().textoMaxSaved_gOver->text, "MAX SAVED: 3");
        // The count goes on from 3: the first life makes it 4 and shows an advert, the second
        // makes it 5, loads the next and restarts at 0, and the third leaves 1.
        EXPECT_EQ(s.anuncio().llamadas, std::vector<std::string>{"ShowAd"});
        EXPECT_EQ(s.cargador().llamadas, std::vector<std::string>{"LoadAd"});
        EXPECT_EQ(s.e->settings().GetInt("tocaAnuncio_"), 1);
    }
    std::filesystem::remove_all(dir);
}

// A record stored beyond 32 bits by something else is read clamped, not
// wrapped, so a lower run does not overwrite it.
TEST(GameManagerGameOverTest, AWideStoredRecordDoesNotGoDown) {
    const auto dir = std::filesystem::temp_directory_path() / ("lifeguard-gm-wide-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    const auto archivo = dir / "settings.db";
    // The temporary is destroyed at the end of this statement. It leaves behind a database with
    // the settings table that the INSERT below needs.
    engine::SqliteSettings{archivo};
    sqlite3* db = nullptr;
    sqlite3_open(archivo.c_str(), &db);
    sqlite3_exec(db, "INSERT INTO settings (key, int_value) VALUES ('maxScore_', 4294967396)", nullptr, nullptr,
                 nullptr);  // 2^32 + 100: wrapped it would read 100
    sqlite3_close(db);
    {
        EscenaPartida s({.store = std::make_unique<engine::SqliteSettings>(archivo)});
        s.gm().RedibujarScore(500);
        s.PerderVidas(3);
        // The clamped record is 2147483647, which 500 does not beat, so the game over has no
        // reason to write.
        EXPECT_EQ(s.gm().maxScore, std::numeric_limits<int>::max());
    }
    sqlite3_open(archivo.c_str(), &db);
    sqlite3_stmt* q = nullptr;
    sqlite3_prepare_v2(db, "SELECT int_value FROM settings WHERE key = 'maxScore_'", -1, &q, nullptr);
    ASSERT_EQ(sqlite3_step(q), SQLITE_ROW);
    // The row is read directly as 64 bits. Reading through the settings would give the clamped
    // number and could not show whether the stored one had been replaced.
    EXPECT_EQ(sqlite3_column_int64(q, 0), 4294967396LL);
    sqlite3_finalize(q);
    sqlite3_close(db);
    std::filesystem::remove_all(dir);
}

// The cadence counter stored at the top of its range saturates instead of
// overflowing, and counts as 5 or more: the next advert is loaded, the count restarts.
TEST(GameManagerGameOverTest, CadenceCounterAtTheTopDoesNotOverflow) {
    EscenaPartida s({.guardado = {{"tocaAnuncio_", std::numeric_limits<int>::max()}}});
    // Adding 1 to the largest int would be undefined behaviour, so the counter has to stop at the
    // top before it is compared with 5.
    s.PerderVidas(1);
    EXPECT_EQ(s.e->settings().GetInt("tocaAnuncio_", -1), 0);
    EXPECT_EQ(s.cargador().llamadas, std::vector<std::string>{"LoadAd"});
}

// Retry sets the time scale back to 1 at once and starts a fresh run.
TEST(GameManagerGameOverTest, RetryStartsAFreshRunRunning) {
    EscenaPartida s;
    // Kept to call the retry and then to compare addresses; once the scene has been reloaded it
    // must not be used to reach the old manager.
    GameManager* viejo = &s.gm();
    viejo->RedibujarScore(900);
    s.PerderVidas(3);
    ASSERT_EQ(s.e->time().timeScale, 0.f);

    viejo->IntentarDeNuevo();
    EXPECT_EQ(s.e->time().timeScale, 1.f);
    s.e->Frame(1.f / 60.f);  // the reload, at the end of the frame
    s.e->Frame(0.5f);        // the new scene's first frame
    GameManager& nuevo = s.gm();
    EXPECT_NE(&nuevo, viejo);
    EXPECT_EQ(nuevo.score, 0);
    EXPECT_EQ(nuevo.vida, 3);
    EXPECT_EQ(nuevo.maxScore, 0);  // read again at the next game over
    EXPECT_FALSE(nuevo.panelGameOver->activeSelf());
    // The first frame already runs the new clock, so its half second is missing from the starting
    // time.
    EXPECT_FLOAT_EQ(nuevo.tiempoQueQueda, s.tiempoInicial - 0.5f);
    // The score text stays blank until points are first drawn; a fresh run does not show 00000000.
    EXPECT_EQ(nuevo.textoScore->text, "");
    EXPECT_EQ(s.e->settings().GetInt("maxScore_"), 900);
    EXPECT_GE(s.Sonidos(SoundEvent::Stop, "MusicaGameOver"), 2);  // the new run stopped it again
}

// Quitting only raises a request on the engine, which is why the test can go on and read it.
TEST(GameManagerGameOverTest, QuitButtonQuits) {
    EscenaPartida s;
    s.gm().QuitarAplicacion();
    EXPECT_TRUE(s.e->quitRequested());
}

}  // namespace
