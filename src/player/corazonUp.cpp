/*
 * Looks up the launch point once at start, then copies its position every physics step.
 */
#include "player/corazonUp.hpp"

void corazonUp::OnStart() {
    if (engine::GameObject* l = Find("LanzadorCorazonRoto")) lanzadorCorazonRoto = l->ref();
}

void corazonUp::PhysicsStep() {
    if (engine::GameObject* l = lanzadorCorazonRoto.get()) transform().SetPosition(l->transform().position());
}
