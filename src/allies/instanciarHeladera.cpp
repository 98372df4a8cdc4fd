/*
 * Instantiates the template at its own position, once on start.
 */
#include "allies/instanciarHeladera.hpp"

#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"

void instanciarHeladera::OnStart() { Instantiate(heladera, transform().position()); }
