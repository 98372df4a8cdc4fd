/*
 * Colours and turns the showcase figure. One colour drawn from colorMask goes to the mask, both
 * tails and the text, at start and again on each press of A. The base sprite's flipX is the only
 * record of the facing, which ActivarColas reads to choose a tail.
 */
#include "side_scenes/miniCatulu_PortFolio.hpp"

#include "platform/Engine.hpp"
#include "platform/input/Input.hpp"

miniCatulu_PortFolio::miniCatulu_PortFolio() {
    Expose("DesactivarColas", [this] { DesactivarColas(); });
    Expose("ActivarColas", [this] { ActivarColas(); });
}

void miniCatulu_PortFolio::OnCreate() { ClaimInstance(*this); }

void miniCatulu_PortFolio::OnStart() { ElegirColor(); }

void miniCatulu_PortFolio::FrameStep() {
    auto* input = engine().GetSubsystem<engine::Input>();
    if (input && input->GetKeyDown(engine::Key::A)) Cambio();
}

void miniCatulu_PortFolio::ElegirColor() {
    myColor = random().Pick(colorMask);
    for (auto* sp : {&spMask, &spLeftTail, &spRightTail})
        if (engine::SpriteRenderer* s = sp->get()) s->color = myColor;
    if (engine::Text* t = myText.get()) t->color = myColor;
}

void miniCatulu_PortFolio::Cambio() {
    ElegirColor();
    engine::SpriteRenderer* base = spBase.get();
    // Unflipped gives true, so the first press flips both sprites and the next restores them;
    // without a base it is true every time.
    const bool girar = !(base && base->flipX);
    for (auto* sp : {&spMask, &spBase})
        if (engine::SpriteRenderer* s = sp->get()) s->flipX = girar;
}

void miniCatulu_PortFolio::DesactivarColas() {
    for (auto* o : {&leftTail, &rightTail})
        if (engine::GameObject* g = o->get()) g->SetActive(false);
}

void miniCatulu_PortFolio::ActivarColas() {
    engine::SpriteRenderer* base = spBase.get();
    engine::GameObject* cola = (base && base->flipX) ? rightTail.get() : leftTail.get();
    if (cola) cola->SetActive(true);
}
