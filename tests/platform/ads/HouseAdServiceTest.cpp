/*
 * Drives the advert service inside a running engine and checks its answers, their order and
 * frames, and its hold on time and input. Servicio builds the engine and subsystems and sends
 * requests through Pedir, so that Oyente can tell a later answer from one given inside the call.
 * Juego adds a game button beneath the advert's close button. The usual path is Iniciar, Cargar, a
 * frame to deliver the answers, Mostrar, then Correr until the advert ends. Where whole lists of
 * answers are compared, an extra, missing or misplaced one fails.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/Behaviour.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/ads/HouseAdService.hpp"
#include "platform/input/Input.hpp"
#include "platform/ui/UI.hpp"
#include "platform/ui/UISystem.hpp"
#include "support/TestEngine.hpp"

namespace {

using engine::AdCompletion;
using engine::HouseAdMode;
using engine::InputEvent;
using engine::Key;

// Writes down every answer, with the frame it came in and whether it came
// inside one of our own calls to the service.
struct Oyente : engine::AdInitListener, engine::AdLoadListener, engine::AdShowListener {
    // Must be set before the first answer arrives, because Anotar reads the frame count through
    // it.
    engine::Engine* e = nullptr;
    bool dentro = false;  // inside a call to the service
    // Grows in step with frames: the same index in both is the same answer.
    std::vector<std::string> oido;
    std::vector<long> frames;
    bool llamadaDentro = false;

    void Anotar(std::string s) {
        oido.push_back(std::move(s));
        frames.push_back(e->time().frameCount);
        // Once true it stays true, so one answer inside a call is still seen at the end of the
        // test.
        llamadaDentro |= dentro;
    }
    void OnInitializationComplete() override { Anotar("init"); }
    void OnInitializationFailed(engine::AdInitError err, const std::string&) override {
        Anotar("init-failed " + std::string(engine::Name(err)));
    }
    void OnAdLoaded(const std::string& p) override { Anotar("loaded " + p); }
    void OnAdFailedToLoad(const std::string& p, engine::AdLoadError err, const std::string&) override {
        Anotar("load-failed " + p + " " + std::string(engine::Name(err)));
    }
    void OnShowFailure(const std::string& p, engine::AdShowError err, const std::string&) override {
        Anotar("show-failed " + p + " " + std::string(engine::Name(err)));
    }
    void OnShowStart(const std::string& p) override { Anotar("started " + p); }
    void OnShowClick(const std::string& p) override { Anotar("clicked " + p); }
    void OnShowComplete(const std::string& p, AdCompletion c) override {
        Anotar("complete " + p + " " + std::string(engine::Name(c)));
    }
};

struct Servicio {
    std::unique_ptr<engine::Engine> e = testing_support::MakeEngine();
    // Members initialise in the order declared, so the engine exists before input and ads are
    // added to it. It is also destroyed last, after the listener reference held here.
    engine::Input& input = e->AddSubsystem<engine::Input>();
    engine::HouseAdService& ads;
    std::shared_ptr<Oyente> oyente = std::make_shared<Oyente>();

    explicit Servicio(HouseAdMode mode = HouseAdMode::Complete)
        : ads(e->AddSubsystem<engine::HouseAdService>(*e, mode)) {
        e->AddSubsystem<engine::UISystem>(*e, input);
        ads.AddPlacement("Inter", engine::AdFormat::Interstitial);
        ads.AddPlacement("Premio", engine::AdFormat::Rewarded);
        ads.AddAdvert({"A", "first", nullptr});
        ads.AddAdvert({"B", "second", nullptr});
        // The waits in the tests rest on these numbers: an interstitial ends by itself after 1 s
        // and can be closed from 0.5 s on, and a rewarded advert runs for 2 s.
        ads.timing = {.interstitialLength = 1.f, .interstitialCloseAfter = 0.5f, .rewardedLength = 2.f, .skipAfter = 0.25f};
        oyente->e = e.get();
    }
    // Marks the listener for exactly as long as f runs, which is how an answer given inside a
    // request shows up in llamadaDentro.
    template <class F>
    void Pedir(F f) {
        oyente->dentro = true;
        f();
        oyente->dentro = false;
    }
    void Iniciar(std::string id = "game") { Pedir([&] { ads.Initialize(id, true, oyente); }); }
    void Cargar(const std::string& p) { Pedir([&] { ads.Load(p, oyente); }); }
    void Mostrar(const std::string& p) { Pedir([&] { ads.Show(p, oyente); }); }
    void Frame() { e->Frame(1.f / 60.f); }
    void Correr(double s) { testing_support::RunFor(*e, s); }
    // A press and release at a screen position, over two frames.
    void Tocar(glm::vec2 p) {
        input.Feed({InputEvent::PointerDown, Key::None, p});
        Frame();
        input.Feed({InputEvent::PointerUp, Key::None, p});
        Frame();
    }
    const std::vector<std::string>& oido() const { return oyente->oido; }
};

constexpr glm::vec2 kCerrar{1194.f, 44.f};   // the close button, top right
constexpr glm::vec2 kAnuncio{640.f, 400.f};  // the advert itself

TEST(HouseAdServiceTest, EveryAnswerComesOnceInALaterFrameNeverInsideTheCall) {
    Servicio s;
    // Brings the count to 1, so answers to the requests below must carry frame 2.
    s.Frame();
    s.Iniciar();
    s.Cargar("Premio");
    EXPECT_TRUE(s.oido().empty());  // nothing yet, not even inside the calls
    s.Frame();
    s.Mostrar("Premio");
    // Longer than the 2 s of a rewarded advert, so it ends by itself and reports COMPLETED.
    s.Correr(3);
    s.Frame();
    EXPECT_EQ(s.oido(), (std::vector<std::string>{"init", "loaded Premio", "started Premio", "complete Premio COMPLETED"}));
    EXPECT_FALSE(s.oyente->llamadaDentro);
    EXPECT_EQ(s.oyente->frames[0], 2);  // asked in frame 1
    EXPECT_GT(s.oyente->frames[2], 2);  // shown after frame 2
    s.Correr(1);
    EXPECT_EQ(s.oido().size(), 4u);     // and never again
}

TEST(HouseAdServiceTest, EachModeReportsWhatItSaysAndEveryFailureKeepsGoing) {
    struct Case {
        HouseAdMode mode;
        std::vector<std::string> oido;
    };
    // A failure at one step doesn't silence the next ones. After FailInit the load still answers
    // INITIALIZE_FAILED and the show NOT_INITIALIZED, so a game that waits for its listener can go
    // on.
    const Case cases[] = {
        {HouseAdMode::Complete, {"init", "loaded Inter", "started Inter", "complete Inter COMPLETED"}},
        {HouseAdMode::Skip, {"init", "loaded Inter", "started Inter", "complete Inter SKIPPED"}},
        {HouseAdMode::FailInit,
         {"init-failed INTERNAL_ERROR", "load-failed Inter INITIALIZE_FAILED", "show-failed Inter NOT_INITIALIZED"}},
        {HouseAdMode::FailLoad, {"init", "load-failed Inter NO_FILL", "show-failed Inter NOT_READY"}},
        {HouseAdMode::FailShow, {"init", "loaded Inter", "show-failed Inter INTERNAL_ERROR"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(engine::Name(c.mode)));
        // A new engine and service for each mode, so no load or show carries over from the case
        // before.
        Servicio s(c.mode);
        s.Iniciar();
        s.Cargar("Inter");
        s.Frame();
        s.Mostrar("Inter");
        // Outlasts the 1 s interstitial, so in the modes that show one it has closed and the time
        // scale is back at 1.
        s.Correr(2);
        EXPECT_EQ(s.oido(), c.oido);
        EXPECT_FALSE(s.ads.showing());
        EXPECT_EQ(s.e->time().timeScale, 1.f);
    }
}

TEST(HouseAdServiceTest, AShowNeedsALoadedPlacementAndOneAdvertAtATime) {
    Servicio s;
    s.Iniciar("");  // no game identifier
    s.Frame();
    s.Iniciar();
    s.Cargar("Nada");
    s.Mostrar("Inter");  // never loaded
    s.Cargar("Inter");
    s.Cargar("Premio");
    // No frame has run since the load, yet this show succeeds: a load asked for earlier in the
    // same frame is enough. The answers come out in the order of the requests.
    s.Mostrar("Inter");
    s.Mostrar("Premio");  // while Inter is up
    // Lets Inter end first, so the last show fails with NOT_READY for want of a load and not with
    // ALREADY_SHOWING.
    s.Correr(2);
    s.Mostrar("Inter");  // used up by its show
    s.Frame();
    EXPECT_EQ(s.oido(), (std::vector<std::string>{"init-failed INVALID_ARGUMENT", "init", "load-failed Nada INVALID_ARGUMENT",
                                                  "show-failed Inter NOT_READY", "loaded Inter", "loaded Premio",
                                                  "started Inter", "show-failed Premio ALREADY_SHOWING",
                                                  "complete Inter COMPLETED", "show-failed Inter NOT_READY"}));
}

TEST(HouseAdServiceTest, TimeStandsStillWhileUpAndComesBackAsItWas) {
    // Zero is the telling case: going back to a fixed 1 on closing would start a paused game
    // again.
    for (float escala : {1.f, 0.f, 0.5f}) {  // running, paused or at the game over, slowed
        SCOPED_TRACE(escala);
        Servicio s;
        s.Iniciar();
        s.Cargar("Inter");
        s.Frame();
        s.e->time().timeScale = escala;
        s.Mostrar("Inter");
        // Read straight after the call: Show stops the time itself and doesn't leave it to the
        // next frame.
        EXPECT_EQ(s.e->time().timeScale, 0.f);
        const double antes = s.e->time().time;
        s.Correr(0.5);
        EXPECT_EQ(s.e->time().time, antes);
        // Makes 1.5 s in all, past the 1 s length. The advert closes although scaled time stands
        // still, so it must be counting real time.
        s.Correr(1);
        EXPECT_FALSE(s.ads.showing());
        EXPECT_EQ(s.e->time().timeScale, escala);
    }
    // A time scale the game sets while the advert is up is the game's own: it stays.
    Servicio s;
    s.Iniciar();
    s.Cargar("Inter");
    s.Frame();
    s.Mostrar("Inter");
    s.e->time().timeScale = 0.25f;
    s.Correr(2);
    EXPECT_EQ(s.e->time().timeScale, 0.25f);
}

// A button under the advert, and keys, as the game would read them.
struct Juego : Servicio {
    engine::Button* boton = nullptr;
    int clics = 0;
    Juego() {
        engine::GameObject& canvas = e->CreateObject("Canvas");
        engine::GameObject& b = e->CreateObject("Boton", &canvas.transform());
        auto& r = b.AddComponent<engine::RectTransform>();
        // Offsets count from the top right corner. On a screen 1280 wide, 1280 - 86 = 1194, and 44
        // down from the top gives the same point as kCerrar.
        r.anchor = {1.f, 1.f};
        r.anchoredPosition = {-86.f, -44.f};  // right under the advert's close button
        r.sizeDelta = {200.f, 100.f};
        boton = &b.AddComponent<engine::Button>();
        // Holds this, so a Juego has to stay where it was built.
        boton->onClick.AddListener([this] { ++clics; });
        Iniciar();
        Cargar("Premio");
        // Delivers the answers to both requests, so a test can begin with Mostrar("Premio").
        Frame();
    }
};

TEST(HouseAdServiceTest, TheAdvertTakesEveryPressAndKeyAndTheClosingPressNeverReachesTheGame) {
    Juego j;
    // Pressed before the advert opens and not released in this test, so the key can show both the
    // blocking and the return of input.
    j.input.Feed({InputEvent::KeyDown, Key::Right});
    j.Frame();
    j.Mostrar("Premio");
    EXPECT_FALSE(j.input.GetKey(Key::Right));  // held, but the game reads nothing
    EXPECT_EQ(j.input.GetAxis("Horizontal"), 0.f);
    j.input.Feed({InputEvent::KeyDown, Key::Z});
    j.Frame();
    EXPECT_FALSE(j.input.GetKeyDown(Key::Z));
    // A press on the advert itself counts as a click on it and leaves it open; "clicked Premio" is
    // looked for below.
    j.Tocar(kAnuncio);
    j.Tocar(kCerrar);  // early: skipped, and the game's button under it is not clicked
    EXPECT_FALSE(j.ads.showing());
    // Z went down while the advert was up, and that press is not kept for the game.
    EXPECT_FALSE(j.input.GetKeyDown(Key::Z));
    EXPECT_EQ(j.clics, 0);
    j.Frame();
    EXPECT_TRUE(j.input.GetKey(Key::Right));  // still held: the game reads it again
    EXPECT_EQ(j.oido().back(), "complete Premio SKIPPED");
    EXPECT_NE(std::find(j.oido().begin(), j.oido().end(), "clicked Premio"), j.oido().end());
    j.Tocar(kCerrar);
    EXPECT_EQ(j.clics, 1);  // with no advert up the game's button works
}

TEST(HouseAdServiceTest, ThePlayerDecidesARewardAndAnInterstitialWaitsBeforeItCloses) {
    {
        Juego j;
        j.Mostrar("Premio");
        // With the two frames of Tocar about 1.53 s will have passed, still short of the 2 s that
        // earn the reward.
        j.Correr(1.5);
        j.Tocar(kCerrar);  // before the 2 s countdown ends
        // Gives the answer to the close a frame to arrive.
        j.Frame();
        EXPECT_EQ(j.oido().back(), "complete Premio SKIPPED");
    }
    {
        Juego j;
        j.Mostrar("Premio");
        j.Correr(2.5);  // left alone it runs to the end
        EXPECT_EQ(j.oido().back(), "complete Premio COMPLETED");
    }
    {
        Juego j;
        // Juego only loads Premio, so Inter needs a load of its own.
        j.Cargar("Inter");
        j.Frame();
        j.Mostrar("Inter");
        j.input.Feed({InputEvent::KeyDown, Key::Escape});
        j.Frame();
        EXPECT_TRUE(j.ads.showing());  // not yet: 0.5 s before it can close
        // Without the release, the second Escape would be the first one still held and not a new
        // press.
        j.input.Feed({InputEvent::KeyUp, Key::Escape});
        // The next press comes at about 0.53 s: late enough to be accepted, and well before the
        // advert would end by itself at 1 s.
        j.Correr(0.5);
        j.input.Feed({InputEvent::KeyDown, Key::Escape});
        j.Frame();
        EXPECT_FALSE(j.ads.showing());
        EXPECT_FALSE(j.input.GetKeyDown(Key::Escape));  // the key that closed it is not the game's (a pause)
        // The frame that closes the advert still keeps input from the game. One frame later
        // Escape, still down, reads as held.
        j.Frame();
        EXPECT_TRUE(j.input.GetKey(Key::Escape));
    }
}

// Asked from a click, by whatever runs before the service in the frame, the
// answer still waits for the next frame.
TEST(HouseAdServiceTest, AnAnswerToARequestMadeEarlierInTheSameFrameWaitsForTheNext) {
    // Built by hand because the service has to come after the UI here, while Servicio adds it
    // before.
    auto e = testing_support::MakeEngine();
    auto& input = e->AddSubsystem<engine::Input>();
    e->AddSubsystem<engine::UISystem>(*e, input);
    auto& ads = e->AddSubsystem<engine::HouseAdService>(*e);  // after the clicks
    ads.AddPlacement("Premio", engine::AdFormat::Rewarded);
    ads.AddAdvert({"A", "first", nullptr});
    auto oyente = std::make_shared<Oyente>();
    oyente->e = e.get();
    ads.Initialize("game", true, oyente);
    engine::GameObject& canvas = e->CreateObject("Canvas");
    engine::GameObject& b = e->CreateObject("Boton", &canvas.transform());
    b.AddComponent<engine::RectTransform>().sizeDelta = {200.f, 100.f};
    long clicFrame = 0;
    b.AddComponent<engine::Button>().onClick.AddListener([&] {
        clicFrame = e->time().frameCount;
        ads.Load("Premio", oyente);
    });
    // Delivers "init" first, which leaves index 1 for the answer to the load.
    e->Frame(1.f / 60);
    input.Feed({InputEvent::PointerDown, Key::None, {640.f, 360.f}});
    e->Frame(1.f / 60);
    input.Feed({InputEvent::PointerUp, Key::None, {640.f, 360.f}});
    e->Frame(1.f / 60);
    e->Frame(1.f / 60);
    ASSERT_EQ(oyente->oido, (std::vector<std::string>{"init", "loaded Premio"}));
    EXPECT_GT(clicFrame, 0);
    // If the service answered on its own turn later in the frame of the click, this would be
    // clicFrame itself.
    EXPECT_EQ(oyente->frames[1], clicFrame + 1);
}

// A listener that is a behaviour hears nothing once its object is destroyed.
class Escucha : public engine::Behaviour, public engine::AdLoadListener {
public:
    // Counts loads and failures alike, since either would mean that an answer got through.
    int oidos = 0;
    void OnAdLoaded(const std::string&) override { ++oidos; }
    void OnAdFailedToLoad(const std::string&, engine::AdLoadError, const std::string&) override { ++oidos; }
};

TEST(HouseAdServiceTest, AnAnswerForADestroyedBehaviourIsDropped) {
    Servicio s;
    s.Iniciar();
    auto& o = s.e->CreateObject("Escucha");
    auto& escucha = o.AddComponent<Escucha>();
    // Keeps the behaviour in memory so its count can be read after the removal. It also means the
    // answer has to be dropped because the object is destroyed, not because the listener has
    // ceased to exist.
    auto vigia = std::static_pointer_cast<Escucha>(escucha.shared_from_this());
    s.ads.Load("Inter", engine::AsListener<engine::AdLoadListener>(escucha));
    // Comes before any frame, while the answer to the load is still due.
    s.e->Destroy(o);
    s.Correr(0.1);
    EXPECT_EQ(vigia->oidos, 0);
}

TEST(HouseAdServiceTest, ModesByName) {
    // Name and HouseAdModeNamed must undo each other. A new mode has to be added to this list to
    // be covered.
    for (auto m : {HouseAdMode::Complete, HouseAdMode::Skip, HouseAdMode::FailInit, HouseAdMode::FailLoad,
                   HouseAdMode::FailShow})
        EXPECT_EQ(engine::HouseAdModeNamed(engine::Name(m)), m);
    // An unknown name gives an empty result, not some default mode.
    EXPECT_FALSE(engine::HouseAdModeNamed("player"));
}

}  // namespace
