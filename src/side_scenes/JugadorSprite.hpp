#pragma once
#include <span>
#include <string_view>
#include "platform/Behaviour.hpp"
#include "platform/Color.hpp"
#include "platform/Singleton.hpp"

// The prototype figure's contacts: it picks up what it touches, and each wall
// it touches makes one picked-up object fire.
class JugadorSprite : public engine::Behaviour, public engine::Singleton<JugadorSprite> {
public:
    bool derecha = false, abajo = false, arriba = false, izquierda = false;  // walls touched

    JugadorSprite();
    void OnCreate() override;
    void OnTriggerEnter(engine::Collider& other) override;
    // The tags OnTriggerEnter looks for.
    std::span<const std::string_view> TriggerTags() const { return kTriggerTags; }
    static constexpr std::string_view kTriggerTags[] = {"datoSprite", "Arriba", "Abajo", "Derecha", "Izquierda"};
    void ResetearMurosImpactados();

private:
    void ActivarDisparadores();

    engine::Color32 miColor{255, 255, 255, 255};  // the tint of what is picked up
};
