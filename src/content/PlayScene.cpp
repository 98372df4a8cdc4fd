#include "content/PlayScene.hpp"

#include "content/RefTo.hpp"
#include "content/audio/Sounds.hpp"
#include "content/play/BeachContent.hpp"
#include "content/play/DirectorContent.hpp"
#include "content/play/PlayerContent.hpp"
#include "content/play/RunManagerContent.hpp"
#include "content/play/SwimmerContent.hpp"
#include "flow/MusicManager.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/render/Camera.hpp"

namespace content {

namespace {

// The view: half its height in world units, and where it looks. Raised a little
// so the lifeguard at the top of the sand stays clear of the HUD along the top.
constexpr float kVistaMedia = 5.55f;
constexpr float kVistaY = 0.4f;

// The run's music starts with the scene (no code starts it); the game-over
// music and the click wait for their callers.
void AddMusic(engine::Engine& e) {
    auto& objeto = e.CreateObject("MusicManager");
    auto& musica = objeto.AddComponent<MusicManager>();
    auto fuente = [&](const char* nombre, const char* clip) -> engine::AudioSource& {
        auto& s = e.CreateObject(nombre, &objeto.transform()).AddComponent<engine::AudioSource>();
        s.clip = Sound(clip);
        return s;
    };
    auto& run = fuente("MusicaJuego", "music_run");
    run.loop = true;
    run.playOnCreate = true;
    musica.miAudio = RefTo(run);
    musica.miAudio2 = RefTo(fuente("MusicaGameOver", "game_over"));
    musica.miAudio3 = RefTo(fuente("SonidoBoton", "click"));
}

}  // namespace

void RegisterPlayScene(engine::Engine& engine, bool smartphone) {
    play::RegisterPlayerTemplates(engine);
    play::AddSwimmerTemplates(engine);
    engine.scenes().Add(1, "Juego", [smartphone](engine::Engine& e) {
        if (auto* physics = e.GetSubsystem<engine::PhysicsWorld>()) physics->SetGravity(play::kGravedadMundo);
        auto& camara = e.CreateObject("Main Camera");
        camara.transform().SetPosition({0.f, kVistaY, 0.f});
        camara.AddComponent<engine::Camera>().orthographicSize = kVistaMedia;
        play::AddBeachAndSea(e);
        AddMusic(e);
        play::AddRunManagerAndHud(e, smartphone);
        play::AddPlayerSpawner(e, smartphone);
        play::AddDirector(e);
    });
}

}  // namespace content
