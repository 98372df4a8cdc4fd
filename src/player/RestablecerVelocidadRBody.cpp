/*
 * Schedules RestablecerRB by the name exposed in the constructor; if no player exists when it
 * fires, nothing happens.
 */
#include "player/RestablecerVelocidadRBody.hpp"

#include "player/Jugador.hpp"

RestablecerVelocidadRBody::RestablecerVelocidadRBody() {
    Expose("RestablecerRB", [this] { RestablecerRB(); });
}

void RestablecerVelocidadRBody::OnStart() { Invoke("RestablecerRB", tiempo); }

void RestablecerVelocidadRBody::RestablecerRB() {
    if (Jugador* j = Jugador::Instance()) j->RestablecerVelocidadRb_();
}
