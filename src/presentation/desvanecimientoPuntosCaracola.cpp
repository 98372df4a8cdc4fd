/*
 * Exposes the hiding by name for the clip event; an unset text is skipped.
 */
#include "presentation/desvanecimientoPuntosCaracola.hpp"

desvanecimientoPuntosCaracola::desvanecimientoPuntosCaracola() {
    Expose("DesactivarTexto", [this] { DesactivarTexto(); });
}

void desvanecimientoPuntosCaracola::DesactivarTexto() {
    if (auto* t = texto.get()) t->SetEnabled(false);
}
