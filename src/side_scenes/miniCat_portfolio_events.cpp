/*
 * Passes the two tail events on to the showcase figure's singleton, and does nothing while there
 * is no instance.
 */
#include "side_scenes/miniCat_portfolio_events.hpp"

#include "side_scenes/miniCatulu_PortFolio.hpp"

miniCat_portfolio_events::miniCat_portfolio_events() {
    Expose("DesactivarColas", [] {
        if (auto* f = miniCatulu_PortFolio::Instance()) f->DesactivarColas();
    });
    Expose("ActivarColas", [] {
        if (auto* f = miniCatulu_PortFolio::Instance()) f->ActivarColas();
    });
}
