#pragma once
#include "platform/Behaviour.hpp"
#include "platform/GameObject.hpp"
#include "platform/Ref.hpp"
#include "platform/animation/Animator.hpp"

// A short effect whose clip ends by removing `base_` (DestruirObjeto, called by
// the clip's event).
class efectoItem : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> base_;
    engine::Ref<engine::Animator> miAnim;

    efectoItem();
    void DestruirObjeto();
};
