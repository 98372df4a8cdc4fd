#pragma once
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "content/play/BeachContent.hpp"
#include "content/play/SwimmerContent.hpp"
#include "flow/GameManager.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/animation/AnimationSystem.hpp"
#include "platform/audio/RecordingAudioSystem.hpp"
#include "platform/input/Input.hpp"
#include "platform/navigation/NavigationSystem.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "support/TestEngine.hpp"

namespace testing_support {

// A headless beach: every engine system the swimmers use, the sand and the sea
// with their navigation mesh, the swimmer templates, a run manager whose clock
// never runs out, and a stand-in player.
struct PlayaDePrueba {
    std::unique_ptr<engine::Engine> e;
    engine::RecordingAudioSystem* sonido = nullptr;
    engine::Input* input = nullptr;
    GameManager* gm = nullptr;
    engine::GameObject* jugador = nullptr;

    explicit PlayaDePrueba(std::uint64_t seed = 1, bool conGameManager = true) : e(MakeEngine(seed)) {
        input = &e->AddSubsystem<engine::Input>();
        e->AddSubsystem<engine::PhysicsWorld>(*e);
        e->AddSubsystem<engine::NavigationSystem>(*e);
        e->AddSubsystem<engine::AnimationSystem>();
        sonido = &e->AddSubsystem<engine::RecordingAudioSystem>(*e);
        content::play::AddSwimmerTemplates(*e);
        content::play::AddBeachAndSea(*e);
        if (conGameManager) {
            gm = &e->CreateObject("GameManager").AddComponent<GameManager>();
            gm->tiempoQueQueda = 1e6f;
        }
        jugador = &e->CreateObject("Jugador");
        jugador->tag = "Jugador";
        jugador->transform().SetPosition({0, 1.5f, 0});
    }

    void Correr(double segundos) { RunFor(*e, segundos); }

    // The one-shots a source's object played, by clip name, in order.
    std::vector<std::string> SonidosDe(const std::string& objeto) const {
        std::vector<std::string> out;
        for (const auto& ev : sonido->events())
            if (ev.kind == engine::SoundEvent::PlayOneShot && ev.object == objeto) out.push_back(ev.clip);
        return out;
    }
};

}  // namespace testing_support
