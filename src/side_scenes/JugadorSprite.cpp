/*
 * Links the figure's contacts to the shots. Touching a "datoSprite" object tints it, retags it and
 * arms it; touching a wall sets that wall's flag and calls ActivarDisparadores, which asks one
 * retagged object to fire and then clears the flags. ComportamientoDisparo reads those flags
 * through the shared instance.
 */
#include "side_scenes/JugadorSprite.hpp"

#include "platform/GameObject.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "side_scenes/ComportamientoSprite.hpp"

JugadorSprite::JugadorSprite() { Expose("ResetearMurosImpactados", [this] { ResetearMurosImpactados(); }); }

void JugadorSprite::OnCreate() { ClaimInstance(*this); }

void JugadorSprite::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& o = other.gameObject();
    if (o.CompareTag("datoSprite")) {
        if (auto* s = o.GetComponent<engine::SpriteRenderer>()) s->color = miColor;
        // The new tag lets ActivarDisparadores find the object and keeps a second touch from
        // picking it up again.
        o.tag = "noAfectaDisparo";
        if (auto* c = o.GetComponent<ComportamientoSprite>()) c->puedeDisparar = true;
    }
    // Each wall once, until the fire that it causes clears them all.
    for (auto [tag, flag] : {std::pair{"Arriba", &arriba}, std::pair{"Abajo", &abajo},
                             std::pair{"Derecha", &derecha}, std::pair{"Izquierda", &izquierda}}) {
        if (o.CompareTag(tag) && !*flag) {
            *flag = true;
            ActivarDisparadores();
        }
    }
}

void JugadorSprite::ActivarDisparadores() {
    if (engine::GameObject* o = FindWithTag("noAfectaDisparo"))
        if (auto* c = o->GetComponent<ComportamientoSprite>()) c->DispararObjeto();
    // Runs even when no object was found, so the wall can trigger again.
    ResetearMurosImpactados();
}

void JugadorSprite::ResetearMurosImpactados() { derecha = abajo = arriba = izquierda = false; }
