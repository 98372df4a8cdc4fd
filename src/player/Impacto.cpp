/*
 * Looks up what a hit does by tag, and calls the named operation on the object hit.
 */
#include "player/Impacto.hpp"

#include "platform/Behaviour.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"

// The first matching row wins; the pointer leads into the caller's table and lives no longer than
// it.
const Impacto* BuscarImpacto(std::span<const Impacto> tabla, std::string_view tag) {
    for (const Impacto& fila : tabla)
        if (fila.tag == tag) return &fila;
    return nullptr;
}

bool LlamarOperacion(engine::GameObject& objetivo, std::string_view operacion) {
    for (auto* b : objetivo.GetComponents<engine::Behaviour>())
        if (b->HasMethod(operacion)) {
            b->CallMethod(operacion);
            return true;
        }
    objetivo.engine().log().Info("{} has no {}", objetivo.name, operacion);
    return false;
}
