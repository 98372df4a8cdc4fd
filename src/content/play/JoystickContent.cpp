#include "content/play/JoystickContent.hpp"

#include "content/MenuWidgets.hpp"
#include "content/RefTo.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/ui/UI.hpp"
#include "player/MovimientoJoystick.hpp"

namespace content::play {

namespace {

using engine::Color32;

// The area a finger can go down on: the screen's bottom-left corner, clear of
// the throw buttons on the right. It must sit at the corner: the knob and the
// background under it are placed in screen pixels.
constexpr glm::vec2 kArea{460.f, 400.f};
// Where the background rests, and its size; the knob reaches a quarter of the
// background's height from the touch point, and the control the lifeguard
// reads goes to full tilt at that same reach.
// Small and faint at rest, so it hides little of the sea in the corner.
constexpr glm::vec2 kCasa{118.f, 118.f};
constexpr float kFondo = 180.f;
constexpr float kPomo = 80.f;
const engine::Color kColorFondo = Color32{255, 255, 255, 70};
const engine::Color kColorPomo = Color32{255, 255, 255, 170};

}  // namespace

engine::GameObject& AddJoystickTactil(engine::Engine& e, engine::GameObject& canvas, engine::SpriteRef disco) {
    engine::Image& zona = MakeImage(e, canvas, "Joystick", {{0.f, 0.f}, kArea * 0.5f, kArea}, {1, 1, 1, 0});
    zona.raycastTarget = true;
    engine::GameObject& area = zona.gameObject();
    // A thumb's control, in screen pixels at every UI size (as the buttons on the right).
    area.GetComponent<engine::RectTransform>()->keepDesignSize = true;

    engine::Image& fondo = MakeImage(e, area, "JoystickBG", {{0.f, 0.f}, kCasa, {kFondo, kFondo}}, kColorFondo, disco);
    engine::Image& pomo = MakeImage(e, area, "JoystickPomo", {{0.f, 0.f}, kCasa, {kPomo, kPomo}}, kColorPomo, disco);

    auto& mando = area.AddComponent<MovimientoJoystick>();
    mando.joystickBG = fondo.gameObject().ref();
    mando.joystick = pomo.gameObject().ref();

    auto& control = area.AddComponent<engine::Joystick>();
    control.floating = true;
    control.showKnob = false;  // the knob the player sees is MovimientoJoystick's
    control.radius = 0.25f * kFondo;

    auto& punteros = area.AddComponent<engine::PointerEvents>();
    engine::Ref<MovimientoJoystick> m = RefTo(mando);
    punteros.onPointerDown.push_back([m](const engine::PointerEventData& ev) {
        if (auto* j = m.get()) j->PointerDown(ev);
    });
    punteros.onDrag.push_back([m](const engine::PointerEventData& ev) {
        if (auto* j = m.get()) j->Drag(ev);
    });
    punteros.onPointerUp.push_back([m](const engine::PointerEventData&) {
        if (auto* j = m.get()) j->PointerUp();
    });
    return area;
}

}  // namespace content::play
