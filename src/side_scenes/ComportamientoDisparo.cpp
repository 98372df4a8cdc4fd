/*
 * Moves the shot each physics step by the wall flags of the JugadorSprite instance, read afresh
 * each time, and destroys it when it meets a trigger with one of four tags. With no JugadorSprite
 * it stays put.
 */
#include "side_scenes/ComportamientoDisparo.hpp"

#include <memory>

#include "platform/GameObject.hpp"
#include "platform/physics/Collider.hpp"
#include "side_scenes/JugadorSprite.hpp"

void ComportamientoDisparo::OnStart() {
    if (auto* body = gameObject().GetComponent<engine::Rigidbody>())
        rb = engine::Ref<engine::Rigidbody>(std::static_pointer_cast<engine::Rigidbody>(body->shared_from_this()));
}

void ComportamientoDisparo::PhysicsStep() {
    const JugadorSprite* j = JugadorSprite::Instance();
    if (!j) return;
    const float paso = velocidad * time().deltaTime;
    glm::vec3 p = transform().position();
    // Separate tests, so opposite flags cancel out and two neighbouring ones give a diagonal.
    if (j->derecha) p.x += paso;
    if (j->izquierda) p.x -= paso;
    if (j->arriba) p.y += paso;
    if (j->abajo) p.y -= paso;
    if (p != transform().position()) transform().SetPosition(p);
}

void ComportamientoDisparo::OnTriggerEnter(engine::Collider& other) {
    const engine::GameObject& o = other.gameObject();
    // Lower-case tags, distinct from the capitalised ones JugadorSprite tests for walls.
    for (const char* tag : {"arriba", "abajo", "derecha", "izquierda"})
        if (o.CompareTag(tag)) {
            Destroy(gameObject());
            return;
        }
}
