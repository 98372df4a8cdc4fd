#pragma once
#include "platform/Subsystem.hpp"

namespace engine {
class Engine;
}

// The run's swimmer counters for reports (the headless run's line, soak runs).
// Game logic never reads them. Each swimmer ends in at most one of saved,
// drowned or taken: the ending that removed it. A swimmer saved and then taken
// by a shark within the grab's half second counts as taken; one that swims off
// before a pending ending comes counts as saved.
class NinoEstadisticas : public engine::Subsystem {
public:
    int aparecidos = 0;  // swimmers that came into being
    int salvados = 0;
    int ahogados = 0;
    int llevados = 0;    // by a shark
    int sinFinal = 0;    // removed before any ending (made below the walk-off line, say)
    int retirados = 0;   // removed for any reason: the four above

    // aparecidos == salvados + ahogados + llevados + sinFinal + enJuego()

    int enJuego() const { return aparecidos - retirados; }

    // The counters belong to the scene that is loaded.
    void SceneUnloaded() override { *this = NinoEstadisticas(); }

    // The counters of this engine, if the program keeps them.
    static NinoEstadisticas* De(engine::Engine& e);
    // Adds the counters to an engine that has none yet (call while no frame runs).
    static NinoEstadisticas& Registrar(engine::Engine& e);
};
