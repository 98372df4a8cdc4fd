#pragma once
// A beach and a sea side by side, with walkers on them, for tests that play one
// scene two ways and compare every frame to the bit (CrowdRecord.hpp).
#include <bit>
#include <cstdint>
#include <memory>
#include <vector>

#include <DetourCrowd.h>

#include "platform/GameObject.hpp"
#include "platform/navigation/NavMeshAgent.hpp"
#include "platform/navigation/NavMeshSurface.hpp"
#include "platform/navigation/NavigationSystem.hpp"
#include "support/CrowdRecord.hpp"
#include "support/TestEngine.hpp"

namespace testing_support {

struct CrowdWorld {
    static constexpr int kBeach = 0, kSea = 1;
    std::unique_ptr<engine::Engine> e = MakeEngine();
    engine::NavigationSystem& nav = e->AddSubsystem<engine::NavigationSystem>(*e);
    std::vector<engine::NavMeshAgent*> agents;

    static std::vector<glm::vec2> Rect(float x0, float y0, float x1, float y1) {
        return {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
    }
    CrowdWorld() {
        auto& surface = e->CreateObject("navmesh").AddComponent<engine::NavMeshSurface>();
        surface.Add(Rect(-9, -5, 9, 0), kBeach);
        surface.Add(Rect(-9, 0, 9, 5), kSea);
    }
    engine::NavMeshAgent& Agent(glm::vec2 at, float speed, float radius = 0.4f, float acceleration = 8.f) {
        engine::GameObject& o = e->CreateObject("walker");
        o.transform().SetPosition({at, 0.f});
        auto& a = o.AddComponent<engine::NavMeshAgent>();
        a.SetSpeed(speed);
        a.acceleration = acceleration;
        a.radius = radius;
        agents.push_back(&a);
        return a;
    }
    void Move(std::size_t agent, glm::vec2 to) { agents[agent]->transform().SetPosition({to, 0.f}); }

    // This frame as bits: every active crowd slot's whole state, then what the
    // game reads of each walker. Counts the active slots into `agentFrames`.
    std::vector<std::uint32_t> RecordFrame(long long& agentFrames) const {
        std::vector<std::uint32_t> state;
        if (dtCrowd* crowd = nav.crowd())
            for (int i = 0; i < crowd->getAgentCount(); ++i) {
                const dtCrowdAgent* ag = crowd->getAgent(i);
                if (!ag->active) continue;
                state.push_back(static_cast<std::uint32_t>(i));
                Record(*ag, state);
                ++agentFrames;
            }
        for (engine::NavMeshAgent* a : agents) {
            const glm::vec3 at = a->transform().position();
            state.push_back(std::bit_cast<std::uint32_t>(at.x));
            state.push_back(std::bit_cast<std::uint32_t>(at.y));
            state.push_back(std::bit_cast<std::uint32_t>(a->remainingDistance()));
            state.push_back(a->hasPath() ? 1u : 0u);
        }
        return state;
    }
};

}  // namespace testing_support
