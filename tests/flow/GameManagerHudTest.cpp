/*
 * Drives the running game's HUD and checks the clock, music pitch, health bar, life icons, score,
 * banners and on-screen buttons. The tests set the manager's fields or call its methods, advance
 * the scene with Frame or Correr, then compare the visible state with small tables through the
 * scene's Vidas, Rellenos, Avisos and Sonidos. Order within a frame matters: the clock is
 * subtracted first and the colours, pitch and text follow the new value, while running out is
 * acted on in the frame that begins with no time left. Banners share delayed hides, so one
 * power-up can affect how long another's banner stays.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/GameManagerEscena.hpp"

using engine::SoundEvent;
using testing_support::EscenaPartida;

namespace {

// Builds a colour from channels between 0 and 255, going through Color32 for the conversion to the
// engine's own type. The casts wrap values outside that range, so 256 would become 0.
engine::Color C(int r, int g, int b, int a) {
    return engine::Color32{static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b),
                           static_cast<std::uint8_t>(a)};
}

const engine::Color kPanelVerde = C(18, 255, 0, 105), kTextoVerde = C(0, 255, 8, 255);
const engine::Color kPanelNaranja = C(255, 42, 0, 105), kTextoNaranja = C(255, 127, 0, 255);
const engine::Color kMarca = C(1, 2, 3, 4);  // "left as it was"
// None of the clock's bands sets this pitch (they use 1, 1.15 and 1.3), so finding it after a
// frame proves that the pitch was not touched.
constexpr float kTonoMarca = 0.5f;

// Expected state of the nine banners with only number i showing; a negative i means none. The
// index is not checked at the top, so i must stay below 9.
std::vector<bool> SoloAviso(int i) {
    std::vector<bool> v(9, false);
    if (i >= 0) v[static_cast<std::size_t>(i)] = true;
    return v;
}

// The scene begins with time scale 0, as a game over leaves it, so a scale of 1 afterwards can
// only come from the manager's start. The stored counter of 3 must be read then as well.
TEST(GameManagerHudTest, OnStartShowsAFreshHudAndReadsTheCadenceCounter) {
    EscenaPartida s({.escalaInicial = 0, .guardado = {{"tocaAnuncio_", 3}}});
    GameManager& gm = s.gm();
    EXPECT_EQ(s.e->time().timeScale, 1.f);
    EXPECT_TRUE(gm.tiempoActivado);
    EXPECT_FALSE(gm.panelGameOver->activeSelf());
    EXPECT_EQ(s.Vidas(), std::vector<bool>(3, true));
    for (auto& img : gm.salud_gb) EXPECT_TRUE(img->activeSelf());
    EXPECT_EQ(s.Rellenos(), std::vector<float>(5, 1.f));
    EXPECT_EQ(s.Avisos(), SoloAviso(-1));
    EXPECT_EQ(gm.tocaAnuncio, 3);
    EXPECT_TRUE(s.e->log().Contains("Valor tocaAnuncio es: 3"));
    EXPECT_EQ(s.Sonidos(SoundEvent::Stop, "MusicaGameOver"), 1);
    EXPECT_EQ(gm.vida, 3);
    EXPECT_EQ(gm.salud, 10);
}

TEST(GameManagerHudTest, ClockTextRoundsUpToTheNextWholeSecond) {
    struct Caso {
        float tiempo;
        const char* texto;
    } casos[] = {{179.4f, "3 : 00"}, {58.5f, "0 : 59"}, {120.0f, "2 : 01"}, {-0.01f, "0 : 00"},
                 {0.f, "0 : 01"},    {59.f, "1 : 00"},  {9.2f, "0 : 10"},   {600.f, "10 : 01"}};
    for (const Caso& c : casos) EXPECT_EQ(GameManager::TextoContador(c.tiempo), c.texto) << c.tiempo;

    // And the HUD shows it after the frame's subtraction.
    EscenaPartida s;
    // Quarters and halves are exact in binary floating point, so the clock can be compared with
    // plain equality after the subtraction.
    s.gm().tiempoQueQueda = 59.75f;
    s.e->Frame(0.25f);
    EXPECT_EQ(s.gm().tiempoQueQueda, 59.5f);
    EXPECT_EQ(s.gm().textoContador->text, "1 : 00");
}

// The text is made anew only when the second shown changes; every frame still
// leaves the clock's own text on whatever Text the clock has.
TEST(GameManagerHudTest, ClockTextFollowsEverySecondAndIsPutBackIfChanged) {
    EscenaPartida s;
    GameManager& gm = s.gm();
    gm.tiempoQueQueda = 61.5f;
    std::vector<std::string> textos;
    for (int i = 0; i < 8; ++i) {
        s.e->Frame(0.25f);
        textos.push_back(gm.textoContador->text);
    }
    // The frames leave 61.25, 61, 60.75, 60.5, 60.25, 60, 59.75 and 59.5. Exactly 61 still shows 1
    // : 02 and exactly 60 still shows 1 : 01, so the text changes one frame after the whole value.
    EXPECT_EQ(textos, (std::vector<std::string>{"1 : 02", "1 : 02", "1 : 01", "1 : 01", "1 : 01", "1 : 01", "1 : 00",
                                                "1 : 00"}));

    gm.textoContador->text = "otro";  // something else wrote there, within the same second
    s.e->Frame(0.25f);
    EXPECT_EQ(gm.textoContador->text, "1 : 00");

    engine::GameObject& nuevo = s.e->CreateObject("OtroContador");
    // The clock now points at another Text while the second shown stays the same. Comparing only
    // seconds would leave the new one blank, so the manager also has to look at what the current
    // Text holds.
    gm.textoContador = engine::Ref<engine::Text>(
        std::static_pointer_cast<engine::Text>(nuevo.AddComponent<engine::Text>().shared_from_this()));
    s.e->Frame(0.25f);
    EXPECT_EQ(gm.textoContador->text, "1 : 00");

    gm.RestablecerTiempo();  // a jump, not a second's step
    s.e->Frame(0.25f);
    EXPECT_EQ(gm.textoContador->text, "3 : 00");
}

// One frame from a chosen time left: colours, music pitch, the low-time banner and clip.
TEST(GameManagerHudTest, ClockBandsAfterTheFramesSubtraction) {
    struct Caso {
        // The bands are judged on antes minus dt, the time left after the frame, which is the
        // number noted beside each case.
        float antes, dt;
        bool naranja, verde;  // neither: left as they were
        float tono;
        // Whether banner 0 is showing and its clip was played after this single frame; both belong
        // to the band strictly between 25 and 30.
        bool aviso0, clip0;
    } casos[] = {
        {31.0f, 0.5f, false, true, 1.f, false, false},         // 30.5
        {30.5f, 0.5f, false, false, kTonoMarca, false, false},  // exactly 30: nothing
        {30.25f, 0.5f, true, false, 1.15f, true, true},         // 29.75
        {25.5f, 0.5f, true, false, 1.15f, false, false},        // exactly 25: out of the banner's band
        {10.5f, 0.5f, true, false, 1.15f, false, false},        // exactly 10
        {10.25f, 0.5f, true, false, 1.3f, false, false},        // 9.75
        {0.25f, 0.5f, true, false, kTonoMarca, false, false},   // -0.25: the pitch stays
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.antes);
        EscenaPartida s;
        GameManager& gm = s.gm();
        // Pitch and colours are first set to values that no band uses, so a band that writes
        // nothing can be told from one that writes the usual value.
        s.musica().miAudio->SetPitch(kTonoMarca);
        gm.panelTextoContador->GetComponent<engine::Image>()->color = kMarca;
        gm.textoContador->color = kMarca;
        // Sounds from the scene's start are dropped, so that the count below covers this one
        // frame.
        s.sonido->ClearEvents();
        gm.tiempoQueQueda = c.antes;
        s.e->Frame(c.dt);
        const engine::Color panel = gm.panelTextoContador->GetComponent<engine::Image>()->color;
        const engine::Color texto = gm.textoContador->color;
        EXPECT_EQ(panel, c.naranja ? kPanelNaranja : c.verde ? kPanelVerde : kMarca);
        EXPECT_EQ(texto, c.naranja ? kTextoNaranja : c.verde ? kTextoVerde : kMarca);
        // Above 30 the pitch is 1, below 30 and down to 10 itself it is 1.15, and under 10 it is
        // 1.3. Exactly 30 and a negative time leave it alone.
        EXPECT_FLOAT_EQ(s.musica().miAudio->pitch(), c.tono);
        EXPECT_EQ(gm.aviso_gb[0]->activeSelf(), c.aviso0);
        EXPECT_EQ(s.Sonidos(SoundEvent::PlayOneShot, "GM_Audio", "clip0"), c.clip0 ? 1 : 0);
        // Even the case that ends at -0.25 leaves the clock running, because time up is handled in
        // the following frame.
        EXPECT_TRUE(gm.tiempoActivado);
    }
}

// The clip is tied to crossing below 30, not to the banner: the banner can come back inside the
// band in silence, and only a frame above 30 makes the clip ready to play again.
TEST(GameManagerHudTest, LowTimeClipPlaysOncePerPassBelowThirty) {
    EscenaPartida s;
    GameManager& gm = s.gm();
    auto clips = [&] { return s.Sonidos(SoundEvent::PlayOneShot, "GM_Audio", "clip0"); };
    gm.tiempoQueQueda = 30.5f;
    // Sixteen frames of a quarter second, most of them inside the band, must still give a single
    // clip.
    s.Correr(4.0, 0.25f);  // down to 26.5
    EXPECT_EQ(clips(), 1);
    EXPECT_TRUE(gm.aviso_gb[0]->activeSelf());
    s.Correr(2.0, 0.25f);  // below 25
    EXPECT_FALSE(gm.aviso_gb[0]->activeSelf());

    gm.tiempoQueQueda = 29.f;  // back into the band without passing above 30
    s.e->Frame(0.25f);
    // The time went from 24.5 to 29 without a frame above 30, so the banner returns but the count
    // stays at 1.
    EXPECT_EQ(clips(), 1);
    EXPECT_TRUE(gm.aviso_gb[0]->activeSelf());

    gm.RestablecerTiempo();  // above 30 once more
    // This frame is needed: the manager has to see 179.75 in an update before the next drop below
    // 30 counts as a new pass.
    s.e->Frame(0.25f);
    EXPECT_FALSE(gm.aviso_gb[0]->activeSelf());
    gm.tiempoQueQueda = 29.f;
    s.e->Frame(0.25f);
    EXPECT_EQ(clips(), 2);
}

// The low-time banner does not outlive its band: a revival puts the clock back at
// 180 s, and the banner goes with the first frame above 30 s.
TEST(GameManagerHudTest, LowTimeBannerGoesWhenTheClockIsBackAboveThirty) {
    EscenaPartida s;
    GameManager& gm = s.gm();
    gm.tiempoQueQueda = 28.f;
    s.e->Frame(0.25f);
    ASSERT_TRUE(gm.aviso_gb[0]->activeSelf());
    // The field is set directly instead of through RestablecerTiempo, which hides the other
    // banners itself, so here only the frame's own check can hide this one.
    gm.tiempoQueQueda = 180.f;
    s.e->Frame(0.25f);
    EXPECT_FALSE(gm.aviso_gb[0]->activeSelf());
}

TEST(GameManagerHudTest, PauseStopsTheClock) {
    EscenaPartida s;
    GameManager& gm = s.gm();
    gm.tiempoQueQueda = 100.f;
    s.e->time().timeScale = 0;
    s.Correr(2.0);
    EXPECT_EQ(gm.tiempoQueQueda, 100.f);
    // Frames still refresh the text during a pause, though nothing is subtracted: 100 reads as 101
    // seconds, or 1 : 41.
    EXPECT_EQ(gm.textoContador->text, "1 : 41");
    s.e->time().timeScale = 1;
    s.Correr(2.0, 0.25f);
    EXPECT_FLOAT_EQ(gm.tiempoQueQueda, 98.f);
}

// The health bar, as the design draws it: one row per health value.
const float kTablaSalud[11][5] = {
    {0, 0, 0, 0, 0},       {0.5, 0, 0, 0, 0}, {1, 0, 0, 0, 0},   {1, 0.5, 0, 0, 0},
    {1, 1, 0, 0, 0},       {1, 1, 0.5, 0, 0}, {1, 1, 1, 0, 0},   {1, 1, 1, 0.5, 0},
    {1, 1, 1, 1, 0},       {1, 1, 1, 1, 0.5}, {1, 1, 1, 1, 1},
};

// Expected fills for one health value, taken from its row. Each of the five segments is worth two
// points, so 7 gives three full segments, one half and one empty. The value must lie between 0 and
// 10.
std::vector<float> Fila(int salud) { return {std::begin(kTablaSalud[salud]), std::end(kTablaSalud[salud])}; }

// The way down stops at 1 because reaching 0 costs a life and refills the bar. On the way up each
// step sets the value one lower and heals once, and its first step starts from 0 without taking
// damage, so the three lives remain at the end.
TEST(GameManagerHudTest, HealthBarFollowsTheTableDownAndUp) {
    EscenaPartida s;
    GameManager& gm = s.gm();
    for (int salud = 9; salud >= 1; --salud) {
        gm.RestarSalud();
        EXPECT_EQ(gm.salud, salud);
        EXPECT_EQ(s.Rellenos(), Fila(salud)) << "damage to " << salud;
    }
    for (int salud = 1; salud <= 10; ++salud) {
        gm.salud = salud - 1;
        gm.SumarSalud();
        EXPECT_EQ(gm.salud, salud);
        EXPECT_EQ(s.Rellenos(), Fila(salud)) << "healing to " << salud;
    }
    EXPECT_EQ(gm.vida, 3);
}

// Health is capped at 10, but the pickup is still acknowledged: the cap must not return before the
// clip and the banner.
TEST(GameManagerHudTest, HealthPowerUpAtFullHealthStillSoundsAndShowsItsBanner) {
    EscenaPartida s;
    GameManager& gm = s.gm();
    gm.SumarSalud();
    EXPECT_EQ(gm.salud, 10);
    EXPECT_EQ(s.Rellenos(), Fila(10));
    EXPECT_EQ(s.Sonidos(SoundEvent::PlayOneShot, "GM_Audio2", "clip3"), 1);
    EXPECT_EQ(s.Avisos(), SoloAviso(GameManager::kAvisoSalud));
}

// Health reaching 0 costs a life: with lives left health comes back full at once.
TEST(GameManagerHudTest, HealthAtZeroCostsALifeAndRefills) {
    EscenaPartida s;
    GameManager& gm = s.gm();
    gm.salud = 1;
    gm.RestarSalud();
    EXPECT_EQ(gm.vida, 2);
    EXPECT_EQ(gm.salud, 10);
    EXPECT_EQ(s.Rellenos(), Fila(10));
    EXPECT_EQ(s.Vidas(), (std::vector<bool>{true, true, false}));
    // Losing a life stops the music even when the run goes on.
    EXPECT_EQ(s.Sonidos(SoundEvent::Stop, "Musica"), 1);
}

TEST(GameManagerHudTest, LifeIconsFollowTheLives) {
    EscenaPartida s;
    GameManager& gm = s.gm();
    // Indexed by the number of lives left, from 0 to 3; the icons go out from the last to the
    // first.
    const std::vector<std::vector<bool>> iconos = {
        {false, false, false}, {true, false, false}, {true, true, false}, {true, true, true}};
    gm.RestarVida();
    EXPECT_EQ(s.Vidas(), iconos[2]);
    gm.RestarVida();
    EXPECT_EQ(s.Vidas(), iconos[1]);

    // A life power-up raises them again, refilling health, and never above 3.
    for (int vidas : {2, 3, 3}) {
        // Health is lowered before each pickup so that the refill shows, including the last one,
        // where the lives are already at 3.
        gm.salud = 3;
        gm.SumarVida();
        EXPECT_EQ(gm.vida, vidas);
        EXPECT_EQ(s.Vidas(), iconos[static_cast<std::size_t>(vidas)]);
        EXPECT_EQ(gm.salud, 10);
        EXPECT_EQ(s.Rellenos(), Fila(10));
        EXPECT_EQ(s.Avisos(), SoloAviso(GameManager::kAvisoVida));
    }
    // All three pickups sound, also the one that could not add a life.
    EXPECT_EQ(s.Sonidos(SoundEvent::PlayOneShot, "GM_Audio2", "clip5"), 3);
}

// The steps share one manager, so each row starts from the totals of the row before. Taking 200
// from 150 gives 0 and not -50, adding -5 to 0 stays at 0, and taking 13 from 12 saved gives 0.
TEST(GameManagerHudTest, ScoreAndSavedNeverGoBelowZero) {
    EscenaPartida s;
    GameManager& gm = s.gm();
    struct Paso {
        void (GameManager::*metodo)(int);
        int cantidad;
        int score, saved;
        // Text expected after the step, padded to eight digits but never cut, so 123456789 shows
        // all nine. A null pointer means this step does not check that text.
        const char* textoScore;
        const char* textoSaved;
    } pasos[] = {
        {&GameManager::RedibujarScore, 150, 150, 0, "00000150", nullptr},
        {&GameManager::RedibujarScoreParaMal, 200, 0, 0, "00000000", nullptr},
        {&GameManager::RedibujarScore, -5, 0, 0, "00000000", nullptr},
        {&GameManager::RedibujarScore, 123456789, 123456789, 0, "123456789", nullptr},
        {&GameManager::RedibujarVidasSalvadas, 1, 123456789, 1, nullptr, "SAVED: 1"},
        {&GameManager::RedibujarVidasSalvadas, 11, 123456789, 12, nullptr, "SAVED: 12"},
        {&GameManager::RedibujarVidasSalvadasParaMal, 13, 123456789, 0, nullptr, "SAVED: 0"},
    };
    for (const Paso& p : pasos) {
        (gm.*p.metodo)(p.cantidad);
        EXPECT_EQ(gm.score, p.score);
        EXPECT_EQ(gm.saved, p.saved);
        if (p.textoScore) {
            EXPECT_EQ(gm.textoScore->text, p.textoScore);
        }
        if (p.textoSaved) {
            EXPECT_EQ(gm.textoSaved->text, p.textoSaved);
        }
    }
    // The trigger depends on the method called and not on the sign of the amount: the step that
    // adds -5 still fires efecto.
    EXPECT_EQ(s.Triggers("PanelScore"), (std::vector<std::string>{"efecto", "malEfecto", "efecto", "efecto"}));
    EXPECT_EQ(s.Triggers("PanelSaved"), (std::vector<std::string>{"bien", "bien", "mal"}));
    EXPECT_EQ(s.Triggers("TextoSaved"), (std::vector<std::string>{"bien", "bien", "mal"}));
}

// Each power-up banner shows alone and goes 3 s later, with its clip where it has one.
TEST(GameManagerHudTest, PowerUpBannersShowAloneForThreeSeconds) {
    struct Caso {
        void (GameManager::*metodo)();
        int aviso;
        const char* clip;  // on miAudio2
    } casos[] = {{&GameManager::RestablecerTiempo, GameManager::kAvisoTiempo, "clip4"},
                 {&GameManager::SumarSalud, GameManager::kAvisoSalud, "clip3"},
                 {&GameManager::AvisoEscudoActivado, GameManager::kAvisoEscudo, nullptr},
                 {&GameManager::SumarVida, GameManager::kAvisoVida, "clip5"},
                 {&GameManager::AvisoHelicoptero, GameManager::kAvisoHelicoptero, nullptr}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.aviso);
        EscenaPartida s;
        GameManager& gm = s.gm();
        // With every banner showing beforehand, the call has to hide the others as well as show
        // its own.
        for (auto& a : gm.aviso_gb) a->SetActive(true);  // whatever showed them
        s.sonido->ClearEvents();
        (gm.*c.metodo)();
        EXPECT_EQ(s.Avisos(), SoloAviso(c.aviso));
        // Counts clips of any name, so an extra or wrong one is noticed; the check below then
        // confirms which one was played.
        EXPECT_EQ(s.Sonidos(SoundEvent::PlayOneShot, "GM_Audio2"), c.clip ? 1 : 0);
        if (c.clip) {
            EXPECT_EQ(s.Sonidos(SoundEvent::PlayOneShot, "GM_Audio2", c.clip), 1);
        }
        // 2.9 s and then 3.1 s lie on either side of the 3 s hide, so small rounding in the summed
        // steps cannot decide the result.
        s.Correr(2.9, 0.1f);
        EXPECT_EQ(s.Avisos(), SoloAviso(c.aviso));
        s.Correr(0.2, 0.1f);
        EXPECT_EQ(s.Avisos(), SoloAviso(-1));
    }
}

// The power-up fills the clock but does not start it. During a revival the clock is stopped on
// purpose, and a pickup must not set it running early.
TEST(GameManagerHudTest, TimePowerUpResetsTheClockButNotItsState) {
    EscenaPartida s;
    GameManager& gm = s.gm();
    gm.tiempoActivado = false;
    gm.tiempoQueQueda = 12.f;
    gm.RestablecerTiempo();
    EXPECT_EQ(gm.tiempoQueQueda, 180.f);
    EXPECT_FALSE(gm.tiempoActivado);
    s.Correr(1.0);
    EXPECT_EQ(gm.tiempoQueQueda, 180.f);
}

// The first banner's pending hide cuts the second one short.
TEST(GameManagerHudTest, TwoPowerUpsWithinThreeSeconds) {
    EscenaPartida s;
    GameManager& gm = s.gm();
    gm.SumarSalud();
    s.Correr(1.0, 0.1f);
    // This call adds a second hide, due at about 4 s, and does not cancel the first, still due at
    // 3 s. A hide takes down whatever banner is showing then, not just the one it was made for.
    gm.SumarVida();
    EXPECT_EQ(s.Avisos(), SoloAviso(GameManager::kAvisoVida));
    s.Correr(1.9, 0.1f);  // 2.9 s after the first
    EXPECT_EQ(s.Avisos(), SoloAviso(GameManager::kAvisoVida));
    s.Correr(0.2, 0.1f);  // the first one's hide
    EXPECT_EQ(s.Avisos(), SoloAviso(-1));
    gm.AvisoEscudoActivado();  // the second one's hide is still due, about 0.9 s on
    // The shield banner came up at about 3.1 s and is gone by 4.1 s, taken down by the life
    // banner's hide instead of its own.
    s.Correr(1.0, 0.1f);
    EXPECT_EQ(s.Avisos(), SoloAviso(-1));
}

// Time up with lives left: banner 1, a life lost, health back to full, and the clock
// stays stopped until the revival sets it running again from 180 s.
TEST(GameManagerHudTest, TimeUpWithLivesLeftCostsALifeAndTheRevivalRestartsTheClock) {
    EscenaPartida s;
    GameManager& gm = s.gm();
    gm.salud = 4;
    gm.tiempoQueQueda = 0.1f;
    s.e->Frame(0.25f);  // down to -0.15
    // The frame that takes the clock below zero costs nothing yet; the life goes in the next one.
    EXPECT_EQ(gm.vida, 3);
    s.e->Frame(0.25f);  // time up
    EXPECT_EQ(gm.vida, 2);
    EXPECT_TRUE(gm.aviso_gb[GameManager::kAvisoTiempoAgotado]->activeSelf());
    EXPECT_EQ(gm.salud, 10);
    EXPECT_EQ(s.Rellenos(), Fila(10));
    EXPECT_EQ(s.Vidas(), (std::vector<bool>{true, true, false}));
    EXPECT_FALSE(gm.tiempoActivado);
    EXPECT_EQ(gm.tiempoQueQueda, 180.f);  // set by the revival
    EXPECT_FALSE(gm.panelGameOver->activeSelf());

    // The revival lasts about 2 s: at 1.9 s the clock is still held at 180, and by 2.1 s it runs
    // again.
    s.Correr(1.9, 0.1f);
    EXPECT_FALSE(gm.tiempoActivado);
    EXPECT_EQ(gm.tiempoQueQueda, 180.f);
    s.Correr(0.2, 0.1f);  // the revival's end
    EXPECT_TRUE(gm.tiempoActivado);
    s.Correr(1.0, 0.1f);
    EXPECT_LT(gm.tiempoQueQueda, 180.f);
    // About 3.1 s have passed since time ran out, so this banner has gone as well.
    EXPECT_FALSE(gm.aviso_gb[GameManager::kAvisoTiempoAgotado]->activeSelf());
    EXPECT_EQ(gm.vida, 2);
}

TEST(GameManagerHudTest, TimeUpOnTheLastLifeEndsTheRun) {
    EscenaPartida s;
    GameManager& gm = s.gm();
    gm.vida = 1;
    // Exactly 0 already counts as run out, so one frame is enough here, where 0.1 in the test
    // above needs two.
    gm.tiempoQueQueda = 0.f;
    s.e->Frame(0.25f);
    EXPECT_EQ(gm.vida, 0);
    // Without a life left there is no revival, so the clock is not put back to 180.
    EXPECT_EQ(gm.tiempoQueQueda, 0.f);
    EXPECT_TRUE(gm.panelGameOver->activeSelf());
    EXPECT_EQ(s.e->time().timeScale, 0.f);
}

// The on-screen buttons reach the player; without one they do nothing.
TEST(GameManagerHudTest, ButtonsForwardToThePlayer) {
    {
        EscenaPartida s;
        GameManager& gm = s.gm();
        Jugador& j = *Jugador::Instance();
        gm.Saltar();
        // A player that has just jumped cannot jump again, which shows that the button's call
        // arrived.
        EXPECT_FALSE(j.PuedeSaltar());
        // One button does both: the first press stops time with clip1, the second sets it running
        // with clip2.
        gm.Pausa();
        EXPECT_EQ(s.e->time().timeScale, 0.f);
        EXPECT_EQ(s.Sonidos(SoundEvent::PlayOneShot, "GM_Audio", "clip1"), 1);
        gm.Pausa();
        EXPECT_EQ(s.e->time().timeScale, 1.f);
        EXPECT_EQ(s.Sonidos(SoundEvent::PlayOneShot, "GM_Audio", "clip2"), 1);

        int lanzados = 0;
        // The template only counts how often it is made, so nothing about the thrown object itself
        // matters here.
        s.e->templates().Add("Lanzado", [&lanzados](engine::GameObject&) { ++lanzados; });
        // Both throws use the same template, so one counter covers the two buttons and must end at
        // 2, one object for each press, however many launch points there are.
        j.plantillaPlatano = j.plantillaSalvavidas = "Lanzado";
        for (int i = 0; i < 3; ++i) j.lanzadores.push_back(s.e->CreateObject("Lanzador").ref());
        gm.LanzarPlatano();
        gm.LanzarSalvavidas();
        EXPECT_EQ(lanzados, 2);
    }
    {
        // With no player in the scene the calls must return quietly, and the pause leaves time
        // running.
        EscenaPartida s({.jugador = false});
        s.gm().Saltar();
        s.gm().LanzarPlatano();
        s.gm().LanzarSalvavidas();
        s.gm().Pausa();
        EXPECT_EQ(s.e->time().timeScale, 1.f);
    }
}

// A newcomer gives way and does nothing else: in the frame before it is gone its
// empty clock must not run out, cost the run a life or count a lost life.
TEST(GameManagerHudTest, OnlyOneRunManagerLives) {
    EscenaPartida s;
    GameManager* primero = GameManager::Instance();
    // A manager's normal start sets the scale to 1, so a scale still at 0 afterwards shows that
    // the newcomer never ran it.
    s.e->time().timeScale = 0;  // as a pause or the game over leaves it
    s.sonido->ClearEvents();
    engine::GameObject& otro = s.e->CreateObject("OtroGameManager");
    otro.AddComponent<GameManager>();
    s.e->Frame(1.f / 60.f);
    EXPECT_EQ(GameManager::Instance(), primero);
    EXPECT_EQ(s.e->Find("OtroGameManager"), nullptr);
    EXPECT_EQ(s.e->time().timeScale, 0.f);
    // A normal start also stops the game-over music; an empty list means not even that happened.
    EXPECT_TRUE(s.sonido->events().empty());
    EXPECT_TRUE(Jugador::Instance()->PuedeJugar());
    // Losing a life stores this counter, so a missing key shows that the newcomer's empty clock
    // cost nothing.
    EXPECT_FALSE(s.e->settings().HasKey("tocaAnuncio_"));
    EXPECT_EQ(s.escrituras.size(), 0u);
}

}  // namespace
