/*
 * Registers the run's scene with the engine in two stages. The template groups are registered
 * straight away, while the objects are created by a callback that the engine holds and runs to
 * build the scene. The spawners and the director added there therefore find the templates already
 * in place.
 */
#include "content/PlayScene.hpp"

#include "content/MusicContent.hpp"
#include "content/allies/AllyContent.hpp"
#include "content/enemies/BoatContent.hpp"
#include "content/enemies/SeaCreatureContent.hpp"
#include "content/play/BeachContent.hpp"
#include "content/play/DirectorContent.hpp"
#include "content/play/PlayerContent.hpp"
#include "content/play/RunManagerContent.hpp"
#include "content/play/SwimmerContent.hpp"
#include "content/services/LeaderboardContent.hpp"
#include "content/services/RankingContent.hpp"
#include "content/services/AdContent.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/render/Camera.hpp"

namespace content {

namespace {

// The view: half its height in world units, and where it looks. Raised a little
// so the lifeguard at the top of the sand stays clear of the HUD along the top.
constexpr float kVistaMedia = 5.55f;
constexpr float kVistaY = 0.4f;

}  // namespace

void RegisterPlayScene(engine::Engine& engine, bool smartphone) {
    play::RegisterPlayerTemplates(engine);
    play::AddSwimmerTemplates(engine);
    enemies::RegisterSeaCreatureTemplates(engine);
    enemies::RegisterBoatTemplates(engine);
    allies::RegisterAllyTemplates(engine);
    // The flag is captured by value because the callback outlives this call; a reference to the
    // parameter would dangle.
    engine.scenes().Add(1, "Juego", [smartphone](engine::Engine& e) {
        // Without a physics subsystem the gravity is skipped and the scene is still built.
        if (auto* physics = e.GetSubsystem<engine::PhysicsWorld>()) physics->SetGravity(play::kGravedadMundo);
        auto& camara = e.CreateObject("Main Camera");
        camara.transform().SetPosition({0.f, kVistaY, 0.f});
        // Half the height around the centre: 5.55 about 0.4 shows y from -5.15 to 5.95.
        camara.AddComponent<engine::Camera>().orthographicSize = kVistaMedia;
        play::AddBeachAndSea(e);
        AddMusicManager(e, "MusicaJuego", "music_run");
        play::AddRunManagerAndHud(e, smartphone);
        services::AddLocalRanking(e);
        services::AddOnlineLeaderboardToPlay(e);
        services::AddPlayAdverts(e);
        play::AddPlayerSpawner(e, smartphone);
        play::AddDirector(e);
        allies::AddIceCreamCartSpawner(e);
    });
}

}  // namespace content
