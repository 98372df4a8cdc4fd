/*
 * Looks up an engine's swimmer counters, and adds them only when it has none yet.
 */
#include "allies/NinoEstadisticas.hpp"

#include "platform/Engine.hpp"

NinoEstadisticas* NinoEstadisticas::De(engine::Engine& e) { return e.GetSubsystem<NinoEstadisticas>(); }

NinoEstadisticas& NinoEstadisticas::Registrar(engine::Engine& e) {
    if (auto* s = De(e)) return *s;
    return e.AddSubsystem<NinoEstadisticas>();
}
