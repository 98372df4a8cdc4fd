#pragma once
#include "platform/Behaviour.hpp"
#include "platform/Color.hpp"
#include "platform/GameObject.hpp"
#include "platform/Ref.hpp"
#include "platform/Singleton.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/ui/UI.hpp"

// The showcase figure: the offspring on its own, playing its clips. Key A gives it
// a new colour and turns it round; its tail events show the tail on the side it faces.
class miniCatulu_PortFolio : public engine::Behaviour, public engine::Singleton<miniCatulu_PortFolio> {
public:
    engine::Ref<engine::GameObject> leftTail, rightTail;
    engine::Ref<engine::SpriteRenderer> spMask, spBase;
    engine::Ref<engine::SpriteRenderer> spLeftTail, spRightTail;
    engine::Ref<engine::Text> myText;
    engine::ColorRange colorMask;

    miniCatulu_PortFolio();

    void OnCreate() override;
    void OnStart() override;
    void FrameStep() override;

    void DesactivarColas();
    void ActivarColas();

    engine::Color32 color() const { return myColor; }

private:
    void ElegirColor();
    void Cambio();

    engine::Color32 myColor;
};
