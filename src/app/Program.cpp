#include "app/Program.hpp"

#include <time.h>

#include <chrono>
#include <ctime>
#include <cmath>
#include <iostream>
#include <limits>

#include <SDL.h>

#include <nlohmann/json.hpp>

#include "app/AutoPlayer.hpp"
#include "app/FrameClock.hpp"
#include "app/MainLoop.hpp"
#include "app/PageBridge.hpp"
#include "app/OwnLeaderboard.hpp"
#include "app/RenderSound.hpp"
#include "app/SdlEvents.hpp"
#include "content/Content.hpp"
#include "content/GameVersion.hpp"
#include "flow/Ajustes.hpp"
#include "platform/DataDir.hpp"
#include "platform/Engine.hpp"
#include "platform/ads/HouseAdService.hpp"
#include "platform/animation/AnimationSystem.hpp"
#include "platform/audio/SoundBackend.hpp"
#include "platform/input/Input.hpp"
#include "platform/input/InputReplay.hpp"
#include "platform/input/SdlInput.hpp"
#include "platform/services/DeviceId.hpp"
#include "platform/services/LeaderboardClient.hpp"
#include "platform/services/SessionTicket.hpp"
#include "flow/LevelManager.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/WindowBackend.hpp"
#include "platform/ui/UISystem.hpp"
#include "platform/navigation/NavigationSystem.hpp"
#include "platform/physics/PhysicsWorld.hpp"

namespace app {

namespace {
constexpr const char* kBestKey = "maxScore_";  // where the record check stores a new best
}

// The start-up benchmark reads this line: the monotonic clock is shared by all processes.
static void LogFirstFrame(engine::Engine& e) {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    e.log().Info("First frame done at {} ns (monotonic clock)",
                 static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
}

static std::uint64_t ClockSeed() {
    return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) % 1000000007ull;
}

Program::Program(Options options) : options_(std::move(options)), seed_(options_.seed.value_or(ClockSeed())) {
    if (capture_.Prepare(options_, captureError_)) seed_ = options_.seed.value_or(seed_);
    // Writing a sound to a file, or checking a recording, needs no data folder.
    const bool usesData = options_.renderSound.empty() && !options_.verifying;
    const auto dataDir = usesData ? engine::UserDataDir(options_.dataDir) : std::filesystem::path();
    dataDir_ = dataDir;
    engine::EngineOptions eo;
    eo.seed = seed_;
    eo.platform = engine::RuntimePlatformNamed(options_.platform).value_or(engine::RuntimePlatform::Desktop);
    if (const auto* stored = capture_.replayStore()) {
        // The replayed run reads what the recorded one read, and leaves the device's store alone.
        auto memory = std::make_unique<engine::MemorySettings>();
        for (const auto& [key, value] : *stored) memory->SetInt(key, value);
        eo.settings = std::move(memory);
    } else if (usesData) {
        eo.settings = std::make_unique<engine::SqliteSettings>(dataDir / "settings.db");
    }
    engine_ = std::make_unique<engine::Engine>(std::move(eo));
    engine_->log().SetVerbose(options_.verbose);
    engine_->AddSubsystem<engine::PhysicsWorld>(*engine_);
    engine_->AddSubsystem<engine::NavigationSystem>(*engine_);
    engine_->AddSubsystem<engine::AnimationSystem>();
    engine::AddSoundBackend(*engine_, options_.headless || !options_.renderSound.empty());
    engine_->AddSubsystem<engine::HouseAdService>(
        *engine_, engine::HouseAdModeNamed(options_.ads).value_or(engine::HouseAdMode::Complete));
    ticket_ = &engine_->AddSubsystem<engine::SessionTicket>(*engine_, LevelManager::kEscenaJuego);
    if (capture_.replaying()) {
        // The recorded session's ticket comes from the recording, on its frame.
        if (capture_.replayAskedTicket())
            ticket_->Expect();
        else
            ticket_->Offline("the recorded session asked for no ticket");
    }
    if (usesData) {
        engine_->log().OpenFile(dataDir / "lifeguard.log");
        engine_->settings().ReportTo(engine_->log());
        AddLeaderboard(dataDir);
    }
    UseStoredOptions(usesData || capture_.replayStore());
    content::RegisterContent(*engine_, options_.touch, options_.tryKeys);
}

// The player's options (volumes, keys, layout, window) from the store. A replay
// plays with the keys and layout it was recorded with, the bot with the default
// keys, and a layout asked for on the command line wins over the stored one.
void Program::UseStoredOptions(bool stored) {
    Ajustes& a = Ajustes::Registrar(*engine_);
    a.teclasGuardadas = options_.replay.empty() && !options_.autoplay;
    a.teclasDePrueba = options_.tryKeys;
    if (!options_.replay.empty() || options_.touch) a.tactilForzado = options_.touch;
    else if (options_.autoplay) a.tactilForzado = false;
    if (options_.touchScreen) a.tactil = true;  // the default: a layout stored in OPTIONS wins
    if (options_.uiSize) a.tamanoUIForzado = options_.uiSize;
    if (stored) a.Cargar();
    options_.touch = a.TactilEnUso();
}

// The online leaderboard: the service named on the command line, else one of
// our own inside this process, on a free loopback port, storing in the data folder.
// The bot and replays never send anything: their client makes no request at all.
// A session asks for its run ticket as it starts, unless it was given its seed.
void Program::AddLeaderboard(const std::filesystem::path& dataDir) {
    engine::LeaderboardClient::Options lo;
    lo.deviceId = engine::DeviceId::LoadOrCreate(dataDir, engine_->log());
    lo.url = options_.leaderboardUrl;
    if (options_.autoplay || !options_.replay.empty()) {
        lo.silent = options_.autoplay ? "the bot's runs are never sent to a leaderboard"
                                      : "a replay is never sent to a leaderboard";
        lo.url.clear();
        engine_->log().Info("Leaderboard: none: {}", lo.silent);
        auto& client = engine_->AddSubsystem<engine::LeaderboardClient>(std::move(lo));
        if (options_.autoplay) ticket_->Offline(client.options().silent, &client);
        return;
    }
    if (lo.url.empty()) {
        std::string error;
        leaderboard_ = OwnLeaderboard::Start(dataDir, options_.headless, error);
        if (leaderboard_) leaderboard_->Connect(lo);
        else engine_->log().Info("Leaderboard: cannot start the game's own service ({})", error);
    }
    engine_->log().Info("Leaderboard: {} as device {}",
                        lo.inProcess ? "in this game" : lo.url.empty() ? "none" : lo.url,
                        engine::DeviceId::Masked(lo.deviceId));
    const bool service = !lo.url.empty() || lo.inProcess;
    auto& client = engine_->AddSubsystem<engine::LeaderboardClient>(std::move(lo));
    if (options_.seed)
        ticket_->Offline("its seed was given with --seed", &client);
    else if (!service)
        ticket_->Offline("there is no leaderboard service", &client);
    else
        ticket_->Ask(client);
}

// A headless run ends in a moment: what the leaderboard still has to say (a
// best score's verdict, which takes a replay) is waited for a little and heard,
// so that it is in the log.
void Program::HearLastAnswers() {
    auto* client = engine_->GetSubsystem<engine::LeaderboardClient>();
    if (!client || client->outstanding() == 0) return;
    client->WaitForAnswers(std::chrono::seconds(10));
    client->BeginFrame();
}

// The engine (and with it the window) goes before SDL itself.
Program::~Program() {
    capture_.Stop();
    engine_.reset();
    if (sdlStarted_) SDL_Quit();
}

void Program::AddSubsystems(std::unique_ptr<engine::RenderBackend> backend) {
    input_ = &engine_->AddSubsystem<engine::Input>();
    engine_->AddSubsystem<engine::UISystem>(*engine_, *input_);
    renderer_ = &engine_->AddSubsystem<engine::Renderer>(*engine_, std::move(backend));
    if (Ajustes* a = Ajustes::De(*engine_)) a->Aplicar();  // the keys and the shakes, now that there are input and drawing
    if (options_.autoplay) engine_->AddSubsystem<AutoPlayer>(*engine_, *input_);
    if (options_.hands) options_.hands(*engine_, *input_);
}

bool Program::StartCapture() {
    std::string error;
    const auto best = dataDir_.empty() ? std::filesystem::path() : dataDir_ / kBestRunFile;
    if (capture_.Start(*engine_, seed_, options_, error, best)) return true;
    std::cerr << "lifeguard: cannot record: " << error << "\n";
    return false;
}

bool Program::FinishCapture() {
    if (const engine::InputReplay* replay = capture_.replay(); replay && !options_.verifying)
        if (const std::string drift = replay->StateMismatch(); !drift.empty()) std::cerr << "lifeguard: " << drift << "\n";
    std::string error;
    if (capture_.Finish(error)) return true;
    std::cerr << "lifeguard: " << error << "\n";
    return false;
}

// F12: the frame as it is now, into the data folder's screenshots/, named by date and time.
void Program::SaveScreenshotKey() {
    if (dataDir_.empty()) return;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::error_code ec;
    const auto folder = dataDir_ / "screenshots";
    std::filesystem::create_directories(folder, ec);
    auto path = folder / (std::string("lifeguard-") + stamp + ".png");
    for (int n = 2; std::filesystem::exists(path); ++n)  // two in one second
        path = folder / (std::string("lifeguard-") + stamp + "-" + std::to_string(n) + ".png");
    std::string error;
    if (!ec && renderer_->SaveScreenshot(path.string(), error))
        engine_->log().Info("Screenshot: {}", path.string());
    else
        engine_->log().Warn("Screenshot: cannot write {}: {}", path.string(), ec ? ec.message() : error);
}

bool Program::SaveScreenshot() {
    if (options_.screenshot.empty()) return true;
    std::string error;
    if (renderer_->SaveScreenshot(options_.screenshot, error)) return true;
    std::cerr << "lifeguard: cannot write the screenshot " << options_.screenshot << ": " << error << "\n";
    return false;
}

int Program::Run() {
    if (!options_.renderSound.empty()) return RenderSound(options_.renderSound[0], options_.renderSound[1]);
    if (!captureError_.empty()) {
        std::cerr << "lifeguard: cannot replay: " << captureError_ << "\n";
        return 2;
    }
    if (!capture_.notice().empty()) std::cerr << "lifeguard: " << capture_.notice() << "\n";
    if (!engine_->scenes().ByIndex(options_.scene)) {
        std::cerr << "lifeguard: there is no scene " << options_.scene << "\n";
        return 2;
    }
    return options_.headless ? RunHeadless() : RunWindowed();
}

int Program::RunHeadless() {
    AddSubsystems(nullptr);   // nothing drawn each frame; screenshots still can be
    if (!StartCapture()) return 2;
    engine_->LoadSceneNow(options_.scene);
    const double seconds = options_.seconds.value_or(10.0);
    const float dt = 1.f / static_cast<float>(options_.fps);
    const long frames = std::lround(seconds * options_.fps);
    auto start = std::chrono::steady_clock::now();
    long done = 0;
    // The time that passed: a replay's frames of their own length count as recorded.
    double ownLengths = 0;
    long ownFrames = 0;
    // A check stops at the record check that stored the best it looks for: what
    // the session did after that game over proves nothing about it.
    const bool stopAtBest = options_.verifying && options_.claimedBest;
    int storedBest = stopAtBest ? engine_->settings().GetInt(kBestKey, 0) : 0;
    while (done < frames && !engine_->quitRequested()) {
        const float frameTime = capture_.FrameTime(dt);
        if (frameTime != dt) ownLengths += frameTime, ++ownFrames;
        engine_->Frame(frameTime);
        capture_.AfterFrame(*engine_);
        if (++done == 1) LogFirstFrame(*engine_);
        if (stopAtBest) {
            const int best = engine_->settings().GetInt(kBestKey, 0);
            if (best != storedBest && best == *options_.claimedBest) break;
            storedBest = best;
        }
    }
    if (!FinishCapture()) return 1;
    HearLastAnswers();
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    nlohmann::ordered_json& line = runLine_;
    line["scene"] = engine_->activeSceneIndex();
    line["seconds"] = std::round(ownLengths * 1e6) / 1e6 + static_cast<double>(done - ownFrames) / options_.fps;
    line["frames"] = done;
    line["seed"] = seed_;
    content::ReportRun(*engine_, line);
    line["wall_s"] = std::round(wall * 1000.0) / 1000.0;
    if (const engine::InputReplay* replay = capture_.replay()) {
        if (const std::string mismatch = replay->AdvertMismatch(); !mismatch.empty()) line["adverts_differ"] = mismatch;
        if (replay->driftSecond() > 0) line["state_differs_from_s"] = replay->driftSecond();
    }
    if (options_.verifying) return 0;  // the checker reads runLine()
    std::cout << line.dump() << std::endl;
    return SaveScreenshot() ? 0 : 1;
}

int Program::RunWindowed() {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::cerr << "lifeguard: no display available (" << SDL_GetError() << "); run with --headless instead\n";
        return 1;
    }
    sdlStarted_ = true;
    // SDL falls back to an invisible off-screen driver; a player would only see nothing happen.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
        std::cerr << "lifeguard: no display available; run with --headless instead\n";
        return 1;
    }
    std::string error;
    Ajustes& ajustes = Ajustes::Registrar(*engine_);
    engine::WindowBackend::Look look{options_.fullscreen || ajustes.pantallaCompleta, ajustes.ventanaAncho,
                                     ajustes.ventanaAlto, ajustes.vsync, ajustes.ventanaX, ajustes.ventanaY};
    auto window = engine::WindowBackend::Open("Lifeguard", look, error);
    if (!window) {
        std::cerr << "lifeguard: cannot open a window (" << error << ")\n";
        return 1;
    }
    engine::WindowBackend& screen = *window;
    engine_->log().Info("Window: video driver {}, renderer {}, {}", SDL_GetCurrentVideoDriver(), screen.rendererName(),
                        screen.vsync() ? "vsync" : "frame limiter");
    AddSubsystems(std::move(window));
    if (!StartCapture()) return 2;
    engine_->LoadSceneNow(options_.scene);
    ExposeToPage(engine_.get());

    // What the frames share, kept here for as long as they run (in a browser, past this call).
    struct Windowed {
        SdlEvents events;
        FrameClock clock;
        engine::UISystem* ui;
        double seconds;
        double elapsed = 0;
        long frames = 0;
        std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
        Windowed(engine::Input& input, engine::WindowBackend& screen, engine::UISystem* ui, double seconds)
            : events(input, screen), clock(60.0, screen.vsync()), ui(ui), seconds(seconds) {}
    };
    auto w = std::make_shared<Windowed>(*input_, screen, engine_->GetSubsystem<engine::UISystem>(),
                                        options_.seconds.value_or(std::numeric_limits<double>::infinity()));
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        engine_->log().Info("No gamepads: {}", SDL_GetError());
    ajustes.alCambiarVentana = [&screen, &ajustes, w] {
        screen.SetFullscreen(ajustes.pantallaCompleta);
        screen.SetVSync(ajustes.vsync);
        w->clock = FrameClock(60.0, screen.vsync());
    };
    auto frame = [this, &screen, &ajustes, w] {
        if (engine_->quitRequested() || w->elapsed >= w->seconds) return false;
        float dt = capture_.FrameTime(w->clock.Tick());
        if (!w->events.Pump()) return false;  // the window was closed
        if (w->ui) w->ui->SetHover(w->events.mouse());
        engine_->Frame(dt);
        capture_.AfterFrame(*engine_);
        w->elapsed += dt;
        if (++w->frames == 1) LogFirstFrame(*engine_);
        if (w->events.TakeScreenshotRequest() && ScreenshotKeyWanted()) SaveScreenshotKey();
        if (screen.fullscreen() != ajustes.pantallaCompleta) {  // F11
            ajustes.pantallaCompleta = screen.fullscreen();
            ajustes.Guardar();
        }
        return true;
    };
    auto done = [this, &screen, &ajustes, w] {
        ajustes.alCambiarVentana = nullptr;
        if (!screen.fullscreen()) {
            screen.windowedSize(ajustes.ventanaAncho, ajustes.ventanaAlto);
            int x = 0, y = 0;
            screen.windowedPosition(x, y);
            ajustes.ventanaX = x;
            ajustes.ventanaY = y;
            ajustes.Guardar();
        }
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - w->start).count();
        engine_->log().Info("Window: {} frames in {:.1f} s ({:.0f} per second{})", w->frames, wall,
                            wall > 0 ? w->frames / wall : 0.0, w->clock.limiting() ? ", frame limiter" : "");
        ExposeToPage(nullptr);
        if (!FinishCapture()) return 1;
        return SaveScreenshot() ? 0 : 1;
    };
    return RunMainLoop(frame, done);
}

}  // namespace app
