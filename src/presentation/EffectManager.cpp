/*
 * Keeps a list of effect components parallel to the list of objects, so one index selects both.
 * OnStart builds that list and leaves the current entry switched on; after that, arrow keys change
 * the selection through Show.
 */
#include "presentation/EffectManager.hpp"

#include <memory>

#include "platform/Engine.hpp"
#include "platform/input/Input.hpp"

void EffectManager::OnStart() {
    visualEffects.clear();
    for (auto& e : effects) {
        engine::GameObject* o = e.get();
        if (o) o->SetActive(false);
        engine::VisualEffect* fx = o ? o->GetComponent<engine::VisualEffect>() : nullptr;
        // An entry without an effect still gets an empty Ref, or the later indices would no longer
        // match `effects`.
        visualEffects.push_back(fx ? engine::Ref<engine::VisualEffect>(
                                         std::static_pointer_cast<engine::VisualEffect>(fx->shared_from_this()))
                                   : engine::Ref<engine::VisualEffect>());
    }
    if (engine::GameObject* o = Entry(currentEffect)) o->SetActive(true);
}

void EffectManager::FrameStep() {
    const engine::Input* input = engine().GetSubsystem<engine::Input>();
    if (!input) return;
    const auto count = static_cast<std::int32_t>(effects.size());
    // No wrap at either end. Both arrows in one frame cancel out: from 2, Left shows 1, then Right
    // sees 1 and shows 2.
    if (input->GetKeyDown(engine::Key::Left) && currentEffect - 1 >= 0) Show(currentEffect, currentEffect - 1);
    if (input->GetKeyDown(engine::Key::Right) && currentEffect + 1 < count) Show(currentEffect, currentEffect + 1);
}

void EffectManager::Show(std::int32_t from, std::int32_t to) {
    // Stop comes before hiding and Play after showing, so both are called while the entry is
    // switched on.
    if (auto* fx = Effect(from)) fx->Stop();
    if (engine::GameObject* o = Entry(from)) o->SetActive(false);
    currentEffect = to;
    if (engine::GameObject* o = Entry(to)) o->SetActive(true);
    if (auto* fx = Effect(to)) fx->Play();
}

engine::GameObject* EffectManager::Entry(std::int32_t i) const {
    // An index outside the list, such as one given to SetCurrent, yields null, which the callers
    // skip.
    if (i < 0 || i >= static_cast<std::int32_t>(effects.size())) return nullptr;
    return effects[static_cast<std::size_t>(i)].get();
}

engine::VisualEffect* EffectManager::Effect(std::int32_t i) const {
    if (i < 0 || i >= static_cast<std::int32_t>(visualEffects.size())) return nullptr;
    return visualEffects[static_cast<std::size_t>(i)].get();
}
