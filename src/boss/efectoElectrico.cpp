/*
 * Turns the first touch by the player into one call to Damage, with puedeHacerDano as the latch,
 * and a touch by the shield into removal.
 */
#include "boss/efectoElectrico.hpp"

#include "platform/Engine.hpp"
#include "platform/physics/CircleCollider.hpp"
#include "player/Jugador.hpp"

void efectoElectrico::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& o = other.gameObject();
    if (o.CompareTag("Jugador") || o.CompareTag("colisionadorDisparos")) {
        if (!puedeHacerDano) return;
        puedeHacerDano = false;
        Jugador* j = Jugador::Instance();
        if (j) j->impactoIzquierda = transform().position().x < o.transform().position().x;
        gameObject().tag = "Neutralizado";
        if (j) j->Damage();
        // At the default of -1 no removal is scheduled; 0 or more is passed as the delay.
        if (vidaTrasDano >= 0) Destroy(gameObject(), vidaTrasDano);
    } else if (o.CompareTag("escudo")) {
        if (auto* c = miCC.get()) c->SetEnabled(false);
        gameObject().tag = "Neutralizado";
        Destroy(gameObject());
    }
}
