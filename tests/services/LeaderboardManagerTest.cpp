#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <set>
#include <thread>

#include <gtest/gtest.h>
#include <httplib.h>

#include "content/services/LeaderboardContent.hpp"
#include "leaderboard/Embedded.hpp"
#include "flow/GameManager.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/services/DeviceId.hpp"
#include "platform/services/LeaderboardClient.hpp"
#include "platform/ui/UI.hpp"
#include "server/LiveServer.hpp"
#include "services/LeaderboardManager.hpp"
#include "content/GameVersion.hpp"
#include "leaderboard/ProofWorkers.hpp"
#include "support/RunProgram.hpp"

using testing_support::DeviceId;
using testing_support::LiveServer;

namespace {

// The manager logs this same line for a failed log-in, a failed read and a refused name, so the
// tests count how often it appears.
constexpr const char* kErrorLine = "Error mientras se logueaba/¡creando cuenta! :S";

// The play scene's online leaderboard as content builds it, over a bare run
// manager, talking to `url` (the test's server, or one that is down).
struct EscenaOnline {
    std::unique_ptr<engine::Engine> e;
    // Owned by the engine as a subsystem; valid while `e` lives.
    engine::LeaderboardClient* cliente = nullptr;

    // `caido`, when given and true at a call, makes the service in this process answer that call with an error.
    explicit EscenaOnline(std::string url, std::string device = DeviceId(1), int readTimeoutMs = 5000,
                          leaderboard::Embedded* enProceso = nullptr, std::function<bool()> caido = nullptr) {
        engine::EngineOptions o;
        o.echoLog = false;
        e = std::make_unique<engine::Engine>(std::move(o));
        e->log().Capture(true);
        engine::LeaderboardClient::Options lo;
        lo.url = std::move(url);
        lo.deviceId = std::move(device);
        lo.readTimeout = std::chrono::milliseconds(readTimeoutMs);
        if (enProceso)
            lo.inProcess = [enProceso, caido](const engine::LeaderboardClient::Call& c) {
                if (caido && caido())
                    return engine::LeaderboardClient::Answer{503, R"({"error":"unavailable","message":"down for a moment"})"};
                auto [status, body] = enProceso->Handle(c.method, c.target, c.authorization, c.body);
                return engine::LeaderboardClient::Answer{status, body};
            };
        cliente = &e->AddSubsystem<engine::LeaderboardClient>(std::move(lo));
        e->scenes().Add(1, "Juego", [](engine::Engine& en) {
            en.CreateObject("Canvas");
            auto& gm = en.CreateObject("GameManager").AddComponent<GameManager>();
            gm.panelGameOver = en.CreateObject("PanelGameOver", &en.Find("Canvas")->transform()).ref();
            content::services::AddOnlineLeaderboardToPlay(en);
        });
        e->LoadSceneNow(1);
        e->Frame(1.f / 60.f);  // on starts: the log-in goes out
    }

    LeaderboardManager& lb() const { return *LeaderboardManager::Instance(); }
    std::string Estado() const { return lb().stateText->text; }
    // Lets every request answer, then one frame hands the answers over.
    void Esperar() const {
        ASSERT_TRUE(cliente->WaitForAnswers(std::chrono::seconds(10)));
        e->Frame(1.f / 60.f);
    }
    std::vector<std::vector<std::string>> Filas() const {
        std::vector<std::vector<std::string>> out;
        for (engine::Transform* t : lb().rowsParent->transform().children()) {
            if (t->gameObject().destroyRequested()) continue;
            std::vector<std::string> textos;
            for (auto* x : t->gameObject().GetComponentsInChildren<engine::Text>(true)) textos.push_back(x->text);
            out.push_back(textos);
        }
        return out;
    }
    // The rows under the top ten: the player's place and his neighbours.
    std::vector<std::string> Cerca() const {
        std::vector<std::string> out;
        for (engine::Transform* t : lb().aroundParent->transform().children()) {
            if (t->gameObject().destroyRequested()) continue;
            auto textos = t->gameObject().GetComponentsInChildren<engine::Text>(true);
            out.push_back(textos[0]->text + " " + textos[1]->text + (Propia(t->gameObject()) ? " *" : ""));
        }
        return out;
    }
    bool Propia(engine::GameObject& fila) const {
        const auto* fondo = fila.GetComponent<engine::Image>();
        return fondo && fondo->color.r == lb().ownRowColor.r && fondo->color.a == lb().ownRowColor.a;
    }
    // The top ten's rows that are tinted as the player's own.
    std::vector<int> Propias() const {
        std::vector<int> out;
        int i = 0;
        for (engine::Transform* t : lb().rowsParent->transform().children()) {
            if (t->gameObject().destroyRequested()) continue;
            if (Propia(t->gameObject())) out.push_back(i);
            ++i;
        }
        return out;
    }
    int Veces(const std::string& linea) const {
        return static_cast<int>(std::count(e->log().captured().begin(), e->log().captured().end(), linea));
    }
};

// A stand-in for a service that misbehaves: it answers every path with `body`
// after `delay`.
struct MalServidor {
    httplib::Server s;
    std::thread t;
    int port = 0;
    MalServidor(std::string body, std::chrono::milliseconds delay) {
        // The handlers capture by copy, because they run on the server's threads long after the
        // constructor's parameters have gone.
        s.Get(".*", [=](const httplib::Request&, httplib::Response& r) {
            std::this_thread::sleep_for(delay);
            r.set_content(body, "text/html");
        });
        s.Post(".*", [=](const httplib::Request&, httplib::Response& r) {
            std::this_thread::sleep_for(delay);
            r.set_content(body, "text/html");
        });
        // Binding comes before the thread starts, so the port is known at once, and a free port is
        // picked to keep tests from colliding.
        port = s.bind_to_any_port("127.0.0.1");
        // listen_after_bind blocks until the server is stopped, hence its own thread. The wait
        // below keeps a test from calling before the server is running.
        t = std::thread([this] { s.listen_after_bind(); });
        while (!s.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~MalServidor() {
        // The order matters: the thread's listen call returns only after stop, so joining first
        // would wait for ever.
        s.stop();
        t.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port); }
};

}  // namespace

TEST(LeaderboardManager, LogsInOnStartAndANewBestGoesOutAsTheStoredBest) {
    LiveServer server;
    EscenaOnline s(server.http->url());
    s.Esperar();
    EXPECT_EQ(s.Veces("Login validado/¡cuenta creada! :)"), 1);

    // The record check: 1200 after a best of 900 sends 1200.
    s.e->settings().SetInt("maxScore_", 900);
    GameManager& gm = *GameManager::Instance();
    gm.score = 1200;
    gm.MostrarPanelGameOver();
    s.Esperar();
    EXPECT_EQ(s.Veces("¡El Leaderboard se ha enviado!"), 1);
    // The test logs in for itself with the game's device id to get a token, and reads the table
    // from the service, not from the game.
    const std::string token = server.LogIn(DeviceId(1));
    auto top = server.Top(token);
    ASSERT_EQ(top.body["entries"].size(), 1u);
    EXPECT_EQ(top.body["entries"][0]["value"], 1200);
    // A run that only ties the best sends nothing.
    EscenaOnline again(server.http->url());
    again.Esperar();
    GameManager::Instance()->score = 1200;
    again.e->settings().SetInt("maxScore_", 1200);
    GameManager::Instance()->MostrarPanelGameOver();
    // Read with no wait after the call. The log-in was answered in Esperar, so a score sent by
    // mistake would show here as an outstanding request.
    EXPECT_EQ(again.cliente->outstanding(), 0u);
}

// A device whose records were lost sets a "new best" lower than its player's
// online best: the service keeps its own, and the game logs what it said.
TEST(LeaderboardManager, ALowerBestIsNotTakenAndTheServicesWordIsLogged) {
    LiveServer server;
    std::string quien;
    server.LogIn(DeviceId(1), &quien);
    ASSERT_TRUE(server.store->SetStatistic(quien, "BrunzoTolvanoScore", 81925));
    EscenaOnline s(server.http->url());
    s.Esperar();
    GameManager::Instance()->score = 20350;
    GameManager::Instance()->MostrarPanelGameOver();
    s.Esperar();
    EXPECT_EQ(s.Veces("¡El Leaderboard se ha enviado!"), 1);
    EXPECT_EQ(s.Veces("The leaderboard keeps the best: BrunzoTolvanoScore stays at 81925, not 20350."), 1);
    EXPECT_EQ(server.Top(server.LogIn(DeviceId(1))).body["entries"][0]["value"], 81925);
}

TEST(LeaderboardManager, TheTopTenFillsRowsOnceLaterAndTwoReadsLeaveOneSet) {
    LiveServer server;
    for (int i = 0; i < 3; ++i) {
        // Devices 10, 11 and 12 become P0, P1 and P2 with 100, 200 and 300, so the order of
        // arrival is the reverse of the expected ranking.
        const std::string t = server.LogIn(DeviceId(10 + i));
        server.Call("POST", "/v1/display-name", nlohmann::json{{"displayName", "P" + std::to_string(i)}}.dump(), t);
        server.Send(t, 100 * (i + 1));
    }
    EscenaOnline s(server.http->url());
    s.Esperar();
    s.lb().GetLeaderBoard();
    EXPECT_TRUE(s.Filas().empty());  // never inside the call
    ASSERT_TRUE(s.cliente->WaitForAnswers(std::chrono::seconds(10)));
    EXPECT_TRUE(s.Filas().empty());  // nor before the next frame
    s.e->Frame(1.f / 60.f);
    // The rows count places from 1, while the log line checked below counts from 0. The last text
    // is the tick, empty because none of these scores is verified.
    const std::vector<std::vector<std::string>> esperadas = {
        {"1", "P2", "300", ""}, {"2", "P1", "200", ""}, {"3", "P0", "100", ""}};
    EXPECT_EQ(s.Filas(), esperadas);
    // Device 12 is P2, the leader, whose id the log line for place 0 must carry.
    const std::string primero = server.Top(server.LogIn(DeviceId(12))).body["entries"][0]["playerId"];
    EXPECT_EQ(s.Veces("PLACE: 0 | ID: " + primero + " | VALUE: 300"), 1);

    // Two reads are under way at once. Each answer has to replace the rows of the one before, or
    // six rows would remain instead of three.
    s.lb().GetLeaderBoard();
    s.lb().GetLeaderBoard();
    s.Esperar();
    // One more frame lets replaced rows leave the parent: the raw child count below, unlike Filas,
    // includes rows that are only marked for destruction.
    s.e->Frame(1.f / 60.f);
    EXPECT_EQ(s.Filas(), esperadas);
    EXPECT_EQ(s.lb().rowsParent->transform().children().size(), 3u);
    // One line from the first read and one from each of the two reads above: both answers were
    // handled, not merged.
    EXPECT_EQ(s.Veces("PLACE: 0 | ID: " + primero + " | VALUE: 300"), 3);

    // A score proved by its replay gets its tick.
    std::string quien;
    // LogIn also hands back the player's id, which the store needs to write the score directly and
    // mark it verified. At 400 it goes above P2's 300, so the tick belongs in the first row and
    // the second row stays without one.
    server.LogIn(DeviceId(13), &quien);
    ASSERT_TRUE(server.store->SetStatistic(quien, "BrunzoTolvanoScore", 400, /*verified=*/true));
    s.lb().GetLeaderBoard();
    s.Esperar();
    s.e->Frame(1.f / 60.f);
    ASSERT_EQ(s.Filas().size(), 4u);
    EXPECT_EQ(s.Filas()[0][2], "400");
    EXPECT_EQ(s.Filas()[0][3], "\u2713");
    EXPECT_EQ(s.Filas()[1][3], "");
}

// A best sent with its proof waits for its check: meanwhile the player's own
// row carries the mark, the success line comes once, when it is verified, and the tick follows.
TEST(LeaderboardManager, APendingBestMarksThePlayersRowUntilItIsVerified) {
    testing_support::TempDir dir;
    const auto file = dir.path / "run.lifeguard-input";
    auto run = testing_support::RunLifeguard("--headless --autoplay --scene 1 --seconds 30 --seed 5 --data-dir " +
                                             (dir.path / "data").string() + " --record " + file.string());
    ASSERT_EQ(run.exitCode, 0);
    const int score = nlohmann::json::parse(run.lastLine)["score"];
    std::ifstream in(file);
    const std::string recording((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    leaderboard::ReplayVerifier::Options vo;
    vo.program = VERIFY_BINARY;
    vo.workers = 1;
    leaderboard::ReplayVerifier verifier(vo);
    LiveServer server(verifier, content::kGameVersion, /*tickets=*/false, testing_support::StoreKind::Sqlite, /*workers=*/0);
    leaderboard::ProofWorkers::Options wo;
    wo.startOnWake = true;
    leaderboard::ProofWorkers workers(*server.queue, *server.store, verifier, wo);
    EscenaOnline s(server.http->url());
    s.Esperar();
    std::string yo;
    server.LogIn(DeviceId(1), &yo);
    ASSERT_TRUE(server.store->SetStatistic(yo, "BrunzoTolvanoScore", 10, /*verified=*/true));  // an older best of his

    auto filas = [&] {  // the top ten read, once its answer is in
        s.lb().GetLeaderBoard();
        for (int i = 0; i < 500 && s.cliente->outstanding() > s.cliente->pendingProofs(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            s.e->Frame(1.f / 60.f);
        }
        return s.Filas();
    };
    int enviado = 0, fallos = 0;
    s.cliente->UpdatePlayerStatistics({{"BrunzoTolvanoScore", score}}, [&](const std::string&) { ++enviado; },
                                      [&](const std::string&) { ++fallos; }, {content::kGameVersion, recording});
    for (int i = 0; i < 500 && s.cliente->pendingProofs() == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        s.e->Frame(1.f / 60.f);
    }
    ASSERT_EQ(s.cliente->pendingProofs(), 1u);
    auto pendiente = filas();
    ASSERT_EQ(pendiente.size(), 1u);
    EXPECT_EQ(pendiente[0][2], "10");
    EXPECT_EQ(pendiente[0][3], LeaderboardManager::kMarcaPendiente);
    EXPECT_EQ(enviado + fallos, 0) << "answered before its check";

    ASSERT_TRUE(workers.WorkOne("w"));
    s.Esperar();
    EXPECT_EQ(s.cliente->pendingProofs(), 0u);
    EXPECT_EQ(enviado, 1);
    EXPECT_EQ(fallos, 0);
    auto verificada = filas();
    ASSERT_EQ(verificada.size(), 1u);
    EXPECT_EQ(verificada[0][2], std::to_string(score));
    EXPECT_EQ(verificada[0][3], "\u2713");
}

// Under the top ten, the player's own place and one neighbour on each side:
// below the tenth place they get rows of their own, inside the top ten the
// player's row is tinted, before a first score nothing shows.
TEST(LeaderboardManager, ThePlayersPlaceAndNeighboursShowUnderTheTopTen) {
    LiveServer server;
    std::vector<std::string> tokens;
    for (int i = 0; i < 15; ++i) {  // P0 1500 ... P14 100
        tokens.push_back(server.LogIn(DeviceId(30 + i)));
        server.Call("POST", "/v1/display-name", nlohmann::json{{"displayName", "P" + std::to_string(i)}}.dump(), tokens.back());
        server.Send(tokens.back(), 100 * (15 - i));
    }
    struct Caso {
        int jugador;  // whose device plays; -1: one with no score
        std::vector<std::string> cerca;
        std::vector<int> propias;
        const char* linea;
    };
    const Caso casos[] = {
        {12, {"12 P11", "13 P12 *", "14 P13"}, {}, "MY PLACE: 12 | VALUE: 300"},
        {14, {"14 P13", "15 P14 *"}, {}, "MY PLACE: 14 | VALUE: 100"},  // the last: nobody below
        {10, {"11 P10 *", "12 P11"}, {}, "MY PLACE: 10 | VALUE: 500"},  // the one above is in the top ten
        {3, {}, {3}, "MY PLACE: 3 | VALUE: 1200"},
        {-1, {}, {}, nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.jugador);
        EscenaOnline s(server.http->url(), DeviceId(c.jugador < 0 ? 99 : 30 + c.jugador));
        s.Esperar();
        s.lb().GetLeaderBoard();
        s.Esperar();  // the top ten, which asks for the place
        EXPECT_EQ(s.Filas().size(), 10u);
        s.Esperar();  // the place
        EXPECT_EQ(s.Cerca(), c.cerca);
        EXPECT_EQ(s.Propias(), c.propias);
        if (c.linea) EXPECT_EQ(s.Veces(c.linea), 1);
        EXPECT_EQ(s.Veces(kErrorLine), 0);
        // A second read replaces the rows, never adds to them.
        s.lb().GetLeaderBoard();
        s.Esperar();
        s.Esperar();
        EXPECT_EQ(s.Cerca(), c.cerca);
        EXPECT_EQ(s.Filas().size(), 10u);
    }
}

TEST(LeaderboardManager, TheDisplayNameIsSentAsTypedAndTheServiceDecides) {
    LiveServer server;
    EscenaOnline s(server.http->url());
    s.Esperar();
    s.lb().nameInput->text = "";
    s.lb().SubmitNameButton();
    s.Esperar();
    EXPECT_EQ(s.Veces(kErrorLine), 1);
    EXPECT_EQ(s.Veces("HTTP 400: The display name must have 1 to 25 characters (spaces at the ends do not count)."), 1);
    EXPECT_FALSE(s.lb().leaderboardWindow->activeSelf());
    // A name that turns the text around goes as typed; the refusal comes back through the error handler.
    s.lb().nameInput->text = "Marina\u202e";
    s.lb().SubmitNameButton();
    EXPECT_EQ(s.e->log().captured().back(), "Marina\u202e");
    s.Esperar();
    EXPECT_EQ(s.Veces(kErrorLine), 2);
    EXPECT_EQ(s.Veces("HTTP 400: The display name must not contain invisible characters or ones that change the "
                      "text's direction."),
              1);
    EXPECT_FALSE(s.lb().leaderboardWindow->activeSelf());

    s.lb().nameInput->text = "Marina";
    s.lb().SubmitNameButton();
    EXPECT_EQ(s.e->log().captured().back(), "Marina");
    s.Esperar();
    EXPECT_EQ(s.Veces("Nombre en el display actualizado"), 1);
    EXPECT_TRUE(s.lb().leaderboardWindow->activeSelf());
    EXPECT_TRUE(s.Filas().empty());  // the window opens; the rows wait for the button
}

TEST(LeaderboardManager, ADownSlowOrConfusedServiceGivesTheErrorLinesAndTheGameGoesOn) {
    MalServidor lento("{}", std::chrono::milliseconds(1500));
    MalServidor basura("<html>not the leaderboard</html>", std::chrono::milliseconds(0));
    struct Caso {
        std::string url;
        const char* informe;
    } casos[] = {
        {"http://127.0.0.1:1", "cannot reach the leaderboard at http://127.0.0.1:1"},
        {lento.url(), "did not answer in time"},
        {basura.url(), "answered with something that is not its JSON"},
        {"", "there is no leaderboard service in this game"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.url);
        EscenaOnline s(c.url, DeviceId(1), /*readTimeoutMs=*/300);
        EXPECT_EQ(s.Estado(), "Press REFRESH");
        s.lb().GetLeaderBoard();
        EXPECT_EQ(s.Estado(), "Loading\u2026");
        s.Esperar();
        EXPECT_EQ(s.Estado(), "Press REFRESH");  // no reason on screen, no second try
        EXPECT_EQ(s.Veces(kErrorLine), 2);  // the log-in and the read
        int informes = 0;
        for (auto& l : s.e->log().captured()) informes += l.find(c.informe) != std::string::npos;
        EXPECT_EQ(informes, 2);
        EXPECT_TRUE(s.Filas().empty());
        s.e->Frame(1.f / 60.f);
        EXPECT_EQ(s.Veces(kErrorLine), 2);  // answered once
    }
}

// The state line through an empty board, a full one, a failed read over rows and
// a failed first read; the service is in this process, so every answer is a frame later.
TEST(LeaderboardManager, TheTopTenSaysWhetherItWaitsLoadsIsEmptyOrKeepsItsRows) {
    testing_support::TempDir dir;
    std::string error;
    auto servicio = leaderboard::Embedded::Start(dir.path / "lb.db", error, /*withSocket=*/false);
    ASSERT_TRUE(servicio) << error;
    bool caido = false;
    auto frames = [](EscenaOnline& s, int n) {
        for (int i = 0; i < n; ++i) s.e->Frame(1.f / 60.f);
    };
    {
        EscenaOnline s("", DeviceId(3), 5000, servicio.get(), [&] { return caido; });
        frames(s, 2);
        EXPECT_EQ(s.Estado(), "Press REFRESH");
        EXPECT_EQ(s.Estado(), LeaderboardManager::kTextoSinLeer);
        s.lb().GetLeaderBoard();
        EXPECT_EQ(s.Estado(), "Loading\u2026");
        frames(s, 1);
        EXPECT_EQ(s.Estado(), "Loading\u2026");  // asked this frame, answered the next
        frames(s, 1);
        EXPECT_EQ(s.Estado(), "No scores yet");
        EXPECT_TRUE(s.Filas().empty());

        s.e->settings().SetInt("maxScore_", 640);
        s.lb().SendLeaderboard(640);
        s.lb().GetLeaderBoard();
        frames(s, 3);
        ASSERT_EQ(s.Filas().size(), 1u);
        EXPECT_EQ(s.Estado(), "");
        const auto filas = s.Filas();

        caido = true;
        const int errores = s.Veces(kErrorLine);
        s.lb().GetLeaderBoard();
        EXPECT_EQ(s.Estado(), "Loading\u2026");
        frames(s, 3);
        EXPECT_EQ(s.Filas(), filas);  // the rows as they were
        EXPECT_EQ(s.Estado(), "");
        EXPECT_EQ(s.Veces(kErrorLine), errores + 1);
        const auto& log = s.e->log().captured();
        ASSERT_GE(log.size(), 2u);
        EXPECT_EQ(log[log.size() - 2], kErrorLine);  // the two lines: the fixed one, then the report
        EXPECT_NE(log.back().find("503"), std::string::npos) << log.back();
        frames(s, 30);
        EXPECT_EQ(s.Veces(kErrorLine), errores + 1);  // not tried again
    }
    {
        caido = false;
        EscenaOnline s("", DeviceId(4), 5000, servicio.get(), [&] { return caido; });
        frames(s, 2);
        caido = true;
        s.lb().GetLeaderBoard();
        frames(s, 2);
        EXPECT_EQ(s.Estado(), "Press REFRESH");
        EXPECT_TRUE(s.Filas().empty());
    }
}

TEST(LeaderboardManager, AnAnswerForAManagerThatHasGoneIsDropped) {
    LiveServer server;
    EscenaOnline s(server.http->url());
    s.Esperar();
    // The score is sent by the first manager, and the scene is reloaded before a frame can hand
    // its answer over.
    s.lb().SendLeaderboard(5);
    s.e->ReloadActiveScene();
    s.e->Frame(1.f / 60.f);  // the old scene goes
    s.e->Frame(1.f / 60.f);  // the new manager logs in
    s.Esperar();
    // Esperar has let the answer arrive, but the manager that asked is gone, so nothing may be
    // logged for it.
    EXPECT_EQ(s.Veces("¡El Leaderboard se ha enviado!"), 0);
    // One log-in from the first scene and one from the reloaded scene.
    EXPECT_EQ(s.Veces("Login validado/¡cuenta creada! :)"), 2);
}

TEST(LeaderboardManager, TheServiceInThisGameAnswersAFrameLaterWithNoSocket) {
    testing_support::TempDir dir;
    std::string error;
    // Started without a socket, the service has an empty url and can be reached only through the
    // function passed to the client.
    auto servicio = leaderboard::Embedded::Start(dir.path / "lb.db", error, /*withSocket=*/false);
    ASSERT_TRUE(servicio) << error;
    EXPECT_TRUE(servicio->url().empty());
    // Declared after `servicio`, so the scene is destroyed first and never holds a pointer to a
    // service that has gone.
    EscenaOnline s("", DeviceId(3), 5000, servicio.get());
    // The constructor's frame only sent the log-in. One frame runs it and the next delivers the
    // answer, so the count is 0 here and 1 after the second.
    s.e->Frame(1.f / 60.f);  // the log-in runs
    EXPECT_EQ(s.Veces("Login validado/¡cuenta creada! :)"), 0);
    s.e->Frame(1.f / 60.f);  // and is answered
    EXPECT_EQ(s.Veces("Login validado/¡cuenta creada! :)"), 1);
    s.e->settings().SetInt("maxScore_", 777);
    s.lb().SendLeaderboard(777);
    s.lb().GetLeaderBoard();
    // No waiting on threads is needed: a few frames carry both the score and the read, in the
    // order they were asked, so the row already shows 777.
    for (int i = 0; i < 3; ++i) s.e->Frame(1.f / 60.f);
    EXPECT_EQ(s.Veces("¡El Leaderboard se ha enviado!"), 1);
    ASSERT_EQ(s.Filas().size(), 1u);
    EXPECT_EQ(s.Filas()[0][0], "1");
    EXPECT_EQ(s.Filas()[0][2], "777");
    EXPECT_EQ(s.Veces("Login validado/¡cuenta creada! :)"), 1);
}

TEST(DeviceIdentity, MadeOnceKeptAndNeverLoggedWhole) {
    testing_support::TempDir dir;
    engine::Log log;
    log.SetEcho(false);
    log.Capture(true);
    const std::string id = engine::DeviceId::LoadOrCreate(dir.path, log);
    EXPECT_TRUE(engine::DeviceId::Valid(id));
    EXPECT_EQ(engine::DeviceId::LoadOrCreate(dir.path, log), id);
    EXPECT_NE(engine::DeviceId::Make(), id);
    struct stat st{};
    ASSERT_EQ(stat((dir.path / "device_id").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_FALSE(std::filesystem::exists(dir.path / "device_id.tmp"));
    // A damaged file is kept aside, never written over, and said so.
    std::ofstream(dir.path / "device_id") << "garbage";
    const std::string fresh = engine::DeviceId::LoadOrCreate(dir.path, log);
    EXPECT_TRUE(engine::DeviceId::Valid(fresh));
    EXPECT_NE(fresh, id);
    EXPECT_TRUE(log.Contains("is damaged, kept as"));
    std::vector<std::filesystem::path> kept;
    for (const auto& f : std::filesystem::directory_iterator(dir.path))
        if (f.path().filename().string().rfind("device_id.damaged-", 0) == 0) kept.push_back(f.path());
    ASSERT_EQ(kept.size(), 1u);
    std::ifstream aside(kept[0]);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), "garbage");
    EXPECT_EQ(engine::DeviceId::LoadOrCreate(dir.path, log), fresh);
    for (const std::string& line : log.captured()) {
        EXPECT_EQ(line.find(id), std::string::npos) << line;
        EXPECT_EQ(line.find(fresh), std::string::npos) << line;
    }
}

// Three servers over one PostgreSQL database are one leaderboard: each game,
// pointed at another of them, shows the same rows.
TEST(LeaderboardManager, ThreeServersOverOnePostgresShowEveryGameTheSameRows) {
    SKIP_WITHOUT_POSTGRES();
    testing_support::PgDatabase db;
    LiveServer a(db.url()), b(db.url()), c(db.url());
    const std::vector<const LiveServer*> servers = {&a, &b, &c};
    for (int i = 0; i < 3; ++i) {
        // Each game is a different player on a different server: devices 20, 21 and 22 leave 100,
        // 200 and 300. The game is destroyed at the end of its turn, so the reads below start from
        // new scenes.
        EscenaOnline game(servers[i]->http->url(), DeviceId(20 + i));
        game.Esperar();
        game.lb().nameInput->text = "Jugador" + std::to_string(i);
        game.lb().SubmitNameButton();
        game.Esperar();
        game.e->settings().SetInt("maxScore_", 100 * (i + 1));  // the record check's new best
        game.lb().SendLeaderboard(100 * (i + 1));
        game.Esperar();
        EXPECT_EQ(game.Veces("¡El Leaderboard se ha enviado!"), 1);
    }
    const std::vector<std::vector<std::string>> expected = {
        {"1", "Jugador2", "300", ""}, {"2", "Jugador1", "200", ""}, {"3", "Jugador0", "100", ""}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // The shift by one sends game 0 to `b`, game 1 to `c` and game 2 to `a`, so none reads
        // from the server it wrote to and the rows must come from the shared database.
        EscenaOnline game(servers[(i + 1) % 3]->http->url(), DeviceId(20 + i));
        game.Esperar();
        game.lb().GetLeaderBoard();
        game.Esperar();
        EXPECT_EQ(game.Filas(), expected);
    }
}

// A file that is there but cannot be read (here one whose every read fails) is
// not a damaged one: it may hold this player's identity, so it is left as it
// is and the game plays with an identity of this session only.
// Games started together on a new data folder make one identity, not one each.
TEST(DeviceIdentity, GamesStartedTogetherOnANewFolderShareOneIdentity) {
    constexpr int kGames = 8;
    for (int round = 0; round < 5; ++round) {
        testing_support::TempDir dir;
        int go[2], said[2];
        ASSERT_EQ(::pipe(go), 0);
        ASSERT_EQ(::pipe(said), 0);
        std::vector<pid_t> games;
        for (int g = 0; g < kGames; ++g) {
            const pid_t pid = ::fork();
            if (pid == 0) {
                char c;
                ::close(go[1]);
                if (::read(go[0], &c, 1) != 1) ::_exit(1);  // all start at once
                engine::Log log;
                log.SetEcho(false);
                const std::string id = engine::DeviceId::LoadOrCreate(dir.path, log);
                ::_exit(::write(said[1], id.data(), id.size()) == static_cast<ssize_t>(id.size()) ? 0 : 1);
            }
            games.push_back(pid);
        }
        ::close(go[0]);
        ::close(said[1]);
        ASSERT_EQ(::write(go[1], std::string(kGames, 'x').data(), kGames), kGames);
        ::close(go[1]);
        std::set<std::string> ids;
        char buf[32];
        while (::read(said[0], buf, sizeof buf) == sizeof buf) ids.insert(std::string(buf, sizeof buf));
        ::close(said[0]);
        for (pid_t pid : games) ::waitpid(pid, nullptr, 0);
        ASSERT_EQ(ids.size(), 1u) << "round " << round;
        std::ifstream in(dir.path / "device_id");
        std::string stored;
        std::getline(in, stored);
        EXPECT_EQ(stored, *ids.begin());
        for (const auto& f : std::filesystem::directory_iterator(dir.path))
            EXPECT_EQ(f.path().filename(), "device_id") << "left behind: " << f.path();
    }
}

// A file that is there but cannot be read (here one whose every read fails) is
// not a damaged one: it may hold this player's identity, so it is left as it
// is and the game plays with an identity of this session only.
TEST(DeviceIdentity, AFileThatCannotBeReadIsNotWrittenOver) {
    testing_support::TempDir dir;
    engine::Log log;
    log.SetEcho(false);
    log.Capture(true);
    const auto file = dir.path / "device_id";
    // On Linux a read from the start of this file fails even for root, whereas taking away read
    // permission would not stop root.
    std::filesystem::create_symlink("/proc/self/mem", file);  // open works, every read fails
    const std::string id = engine::DeviceId::LoadOrCreate(dir.path, log);
    EXPECT_TRUE(engine::DeviceId::Valid(id));
    // A file put in its place would no longer be a link. This is an ASSERT because read_symlink
    // throws on anything else.
    ASSERT_TRUE(std::filesystem::is_symlink(file));
    EXPECT_EQ(std::filesystem::read_symlink(file), "/proc/self/mem");
    EXPECT_FALSE(std::filesystem::exists(dir.path / "device_id.tmp"));
    EXPECT_TRUE(log.Contains("cannot read"));
    EXPECT_FALSE(log.Contains("is damaged"));
}
