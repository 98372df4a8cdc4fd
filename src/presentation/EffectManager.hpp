#pragma once
#include <cstdint>
#include <vector>

#include "platform/Behaviour.hpp"
#include "platform/GameObject.hpp"
#include "platform/Ref.hpp"
#include "platform/render/VisualEffect.hpp"

// The effect viewer: shows one entry of `effects` at a time; the left and right
// arrow keys step through the list and play the effect shown.
class EffectManager : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> effects;

    void OnStart() override;
    void FrameStep() override;

    std::int32_t current() const { return currentEffect; }
    void SetCurrent(std::int32_t index) { currentEffect = index; }  // before start, as the editor sets it

private:
    void Show(std::int32_t from, std::int32_t to);
    engine::GameObject* Entry(std::int32_t i) const;
    engine::VisualEffect* Effect(std::int32_t i) const;

    std::vector<engine::Ref<engine::VisualEffect>> visualEffects;
    std::int32_t currentEffect = 0;
};
