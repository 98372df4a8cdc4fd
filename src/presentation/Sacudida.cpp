#include "presentation/Sacudida.hpp"

#include <array>

#include "platform/Engine.hpp"
#include "platform/render/Renderer.hpp"

namespace {

struct Fuerza {
    float pixeles;   // at 720 lines; the drawing scales with the window
    float segundos;  // real time, so a shake at the frozen game over still ends
};
// By Sacudida: a hit on the lifeguard, a boat blowing up, the monster going down.
constexpr std::array<Fuerza, 3> kFuerzas = {{{5.f, 0.22f}, {8.f, 0.35f}, {14.f, 0.6f}}};

}  // namespace

void Sacudir(engine::Engine& e, Sacudida motivo) {
    const Fuerza& f = kFuerzas[static_cast<std::size_t>(motivo)];
    if (auto* r = e.GetSubsystem<engine::Renderer>()) r->Shake(f.pixeles, f.segundos);
}
