/*
 * Routes a trigger contact by tag: the player's tags lead to Jugador, the shield's to Muerte on
 * the catulu that objetoRaiz holds.
 */
#include "boss/colisionadorBrazoCatulu.hpp"

#include "boss/catulu.hpp"
#include "platform/physics/Collider.hpp"
#include "player/Jugador.hpp"

void colisionadorBrazoCatulu::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& o = other.gameObject();
    if (o.CompareTag("Jugador") || o.CompareTag("colisionadorDisparos")) {
        if (Jugador* j = Jugador::Instance()) {
            // True when the arm is left of what it struck; stored before Damage2 runs.
            j->impactoIzquierda = transform().position().x < o.transform().position().x;
            j->Damage2();
        }
    } else if (o.CompareTag("escudo")) {
        if (engine::GameObject* raiz = objetoRaiz.get())
            if (auto* c = raiz->GetComponent<catulu>()) c->Muerte();
    }
}
