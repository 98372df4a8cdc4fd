/*
 * Passes named events from a child object to the catulu on the root it refers to. Each forwarding
 * handler looks the catulu up afresh through Base and does nothing when the root or its component
 * is gone. DesemparentarObjeto is the exception: it acts on this object itself, and catulu::Muerte
 * calls it on the arms.
 */
#include "boss/accesoCatulu.hpp"

#include "boss/catulu.hpp"
#include "platform/Engine.hpp"
#include "platform/render/SpriteRenderer.hpp"

accesoCatulu::accesoCatulu() {
    Expose("ReactivarLanzadoresBrazos", [this] { ReactivarLanzadoresBrazos(); });
    Expose("ActivarColisionador", [this] { ActivarColisionador(); });
    Expose("DesactivarColisionador", [this] { DesactivarColisionador(); });
    Expose("ActivarLanzadorHijos", [this] { ActivarLanzadorHijos(); });
    Expose("InstanciarHijo", [this] { InstanciarHijo(); });
    Expose("DesemparentarObjeto", [this] { DesemparentarObjeto(); });
}

catulu* accesoCatulu::Base() const {
    engine::GameObject* o = objectoBase.get();
    return o ? o->GetComponent<catulu>() : nullptr;
}

void accesoCatulu::ReactivarLanzadoresBrazos() {
    if (catulu* c = Base()) {
        // Both arms become available, whichever arm's event arrived.
        c->lanzaBrazoIzquierdo = true;
        c->lanzaBrazoDerecho = true;
    }
}

void accesoCatulu::ActivarColisionador() {
    if (catulu* c = Base()) c->ActivarColisionador();
}

void accesoCatulu::DesactivarColisionador() {
    if (catulu* c = Base()) c->DesactivarColisionador();
}

void accesoCatulu::ActivarLanzadorHijos() {
    if (catulu* c = Base()) c->lanzaHijos = true;
}

void accesoCatulu::InstanciarHijo() {
    if (catulu* c = Base()) c->InstanciarHijo();
}

void accesoCatulu::DesemparentarObjeto() {
    // Once detached, this object can outlast the root, which Muerte removes after 0.5 s, for its
    // own 5 s.
    transform().SetParent(nullptr);
    engine::SortingGroup* g = gameObject().GetComponent<engine::SortingGroup>();
    // An existing group is reused, so a second one is not added.
    if (!g) g = &gameObject().AddComponent<engine::SortingGroup>();
    g->sortingOrder = kOrdenSuelto;
    Destroy(gameObject(), kVidaSuelto);
}
