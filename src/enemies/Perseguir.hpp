#pragma once
#include <glm/glm.hpp>

#include "platform/navigation/NavMeshAgent.hpp"

// The walkers' chase, set every frame: the same point again would only make the
// agent plan the same path again, so it is set when it moved (or the agent has none).
inline void Perseguir(engine::NavMeshAgent& agente, glm::vec2 destino) {
    if (agente.destination() != destino) agente.SetDestination(destino);
}
