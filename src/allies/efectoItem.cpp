/*
 * Removes `base_` when DestruirObjeto is called by name; an empty reference is ignored.
 */
#include "allies/efectoItem.hpp"

#include "platform/Engine.hpp"

efectoItem::efectoItem() { Expose("DestruirObjeto", [this] { DestruirObjeto(); }); }

void efectoItem::DestruirObjeto() {
    if (engine::GameObject* o = base_.get()) Destroy(*o);
}
