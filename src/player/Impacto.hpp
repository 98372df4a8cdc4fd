#pragma once
#include <span>
#include <string_view>

namespace engine {
class GameObject;
}

// One row of what a thrown object does to what it touches, chosen by the tag of
// the touched object. The operation is the name under which the touched kind
// exposes it (Muerte, Damage, SeSalva, InstanciarItem): the thrown objects need no
// header of the creatures, swimmers and bosses they hit, and each of those only
// has to expose its operation for its row to reach it.
struct Impacto {
    std::string_view tag;
    int puntos;                  // 0: none
    bool efecto;                 // leaves a splat (banana only)
    std::string_view operacion;  // empty: no call
    bool retira;                 // the thrown object is used up
};

// The row for a tag, or null when the tag is not in the table.
const Impacto* BuscarImpacto(std::span<const Impacto> tabla, std::string_view tag);

// Calls the operation on the first behaviour of the object that exposes it.
// False (and a log line) when none does: a content fault, not a reason to stop.
bool LlamarOperacion(engine::GameObject& objetivo, std::string_view operacion);
