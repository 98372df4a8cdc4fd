/*
 * Answers contacts on one trigger of the offspring and forwards clip events to the miniCatulu on
 * its root. OnTriggerEnter deals with projectiles first and the player second, choosing by public
 * flags that are independent, so one contact can set off several answers. Pulls and blows go
 * through the Jugador instance. Timed steps come back by name through Invoke, so those names must
 * match the exposed ones.
 */
#include "boss/animBaseCatulu2.hpp"

#include "boss/miniCatulu.hpp"
#include "platform/Engine.hpp"
#include "platform/physics/Collider.hpp"
#include "player/Jugador.hpp"

namespace {

bool EsJugador(const engine::GameObject& o) { return o.CompareTag("Jugador") || o.CompareTag("colisionadorDisparos"); }

bool EsProyectil(const engine::GameObject& o) { return o.CompareTag("Platano") || o.CompareTag("Salvavidas"); }

}  // namespace

animBaseCatulu2::animBaseCatulu2() {
    auto reenviar = [this](const char* nombre, void (::miniCatulu::*op)()) {
        // The root is looked up when the event fires, not when it is registered: the reference is
        // still empty during construction.
        Expose(nombre, [this, op] {
            if (::miniCatulu* m = Raiz()) (m->*op)();
        });
    };
    reenviar("EnMarcha", &::miniCatulu::EnMarcha);
    reenviar("PararMiniCatulu", &::miniCatulu::PararMiniCatulu);
    reenviar("DesactivarColas", &::miniCatulu::DesactivarColas);
    reenviar("LanzarCola", &::miniCatulu::LanzarCola);
    reenviar("ActivarLanzaPunch", &::miniCatulu::ActivarLanzaPunch);
    reenviar("DesactivarLanzaPunch", &::miniCatulu::DesactivarLanzaPunch);
    reenviar("PuedeRecibirDamage", &::miniCatulu::PuedeRecibirDamage);
    Expose("RestablecerColisionador", [this] { colisionadorPlatano = true; });
    Expose("HacerDano", [this] { HacerDano(); });
}

::miniCatulu* animBaseCatulu2::Raiz() const {
    engine::GameObject* o = miniCatulu.get();
    return o ? o->GetComponent<::miniCatulu>() : nullptr;
}

void animBaseCatulu2::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& o = other.gameObject();
    ::miniCatulu* raiz = Raiz();
    if (!raiz) return;
    if (colisionadorPlatano && EsProyectil(o)) {
        // Closed for 0.7 s, so a second projectile in that time gets no answer; the punch is
        // called off as well.
        colisionadorPlatano = false;
        punchJugador = false;
        raiz->SeProtege();
        if (raiz->ahoraDamage) Destroy(o);
        Invoke("RestablecerColisionador", kRestablecerTrasProyectil);
    }
    if (!EsJugador(o)) return;
    // The timer sets colisionadorPlatano after 0.35 s but leaves punchJugador off, so this trigger
    // punches once until something outside this class sets the flag again.
    if (punchJugador) {
        colisionadorPlatano = false;
        punchJugador = false;
        raiz->LanzaPunch();
        Invoke("RestablecerColisionador", kRestablecerTrasPunch);
    }
    if (dano_izq) Atraer(true);
    if (dano_dch) Atraer(false);
    if (damage2_izq) Golpear(false);
    if (damage2_dch) Golpear(true);
    if (lanza) {
        raiz->EmitirSonidoLanza();
        raiz->Lanza();
    }
}

void animBaseCatulu2::Atraer(bool desdeIzquierda) {
    if (Jugador* j = Jugador::Instance()) {
        j->impactoIzquierda = desdeIzquierda;
        j->Atraido();
    }
}

void animBaseCatulu2::Golpear(bool impactoIzquierda) {
    if (::miniCatulu* m = Raiz()) m->LanzaPunch();
    if (Jugador* j = Jugador::Instance()) j->impactoIzquierda = impactoIzquierda;
    // The damage comes 0.09 s after the punch starts, about five frames at 60 per second;
    // impactoIzquierda is already set by then.
    Invoke("HacerDano", kHacerDano);
}

void animBaseCatulu2::HacerDano() {
    if (Jugador* j = Jugador::Instance()) j->Damage2();
}
