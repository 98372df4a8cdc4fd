/*
 * Builds the pieces of a menu as game objects, from the canvas down to labelled buttons. MakePanel
 * is the base of the others: it creates a child object and has Rect turn the Place into a
 * RectTransform, and images, texts and buttons then add their own components to that object.
 * Callers get a reference to the new component and finish the set-up through it.
 */
#include "content/MenuWidgets.hpp"

#include "content/art/ButtonFrame.hpp"
#include "flow/Ajustes.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/ui/UI.hpp"

namespace content {

namespace {
// Adds a new RectTransform, so it is meant for an object that has none yet.
engine::RectTransform& Rect(engine::GameObject& o, const Place& place) {
    auto& r = o.AddComponent<engine::RectTransform>();
    r.anchor = place.anchor;
    r.anchoredPosition = place.offset;
    r.sizeDelta = place.size;
    return r;
}
}  // namespace

engine::GameObject& MakeCanvas(engine::Engine& e) {
    engine::GameObject& canvas = e.CreateObject("Canvas");
    const Ajustes* a = Ajustes::De(e);
    // Without an Ajustes the interface is laid out at scale 1.
    canvas.AddComponent<engine::CanvasScaler>().scaleFactor = a ? a->EscalaUI() : 1.f;
    return canvas;
}

engine::GameObject& MakeBackdropCanvas(engine::Engine& e) {
    engine::GameObject& canvas = e.CreateObject("Canvas");
    canvas.AddComponent<engine::RectTransform>().sortingOrder = kOrdenFondo;
    return canvas;
}

void KeepOnScreen(engine::GameObject& panel) {
    if (auto* rt = panel.GetComponent<engine::RectTransform>()) rt->keepOnScreen = true;
}

engine::GameObject& MakePanel(engine::Engine& e, engine::GameObject& parent, std::string name, Place place) {
    auto& o = e.CreateObject(std::move(name), &parent.transform());
    Rect(o, place);
    return o;
}

// An image that must stop presses needs raycastTarget turned back on by the caller, as the options
// panel does.
engine::Image& MakeImage(engine::Engine& e, engine::GameObject& parent, std::string name, Place place,
                         engine::Color color, engine::SpriteRef sprite) {
    auto& image = MakePanel(e, parent, std::move(name), place).AddComponent<engine::Image>();
    image.color = color;
    image.sprite = std::move(sprite);
    image.raycastTarget = false;  // decoration never swallows a press meant for a button
    return image;
}

engine::Text& MakeText(engine::Engine& e, engine::GameObject& parent, std::string name, Place place,
                       std::string text, TextLook look) {
    auto& t = MakePanel(e, parent, std::move(name), place).AddComponent<engine::Text>();
    t.text = std::move(text);
    t.fontSize = look.fontSize;
    t.color = look.color;
    return t;
}

engine::Button& MakeButton(engine::Engine& e, engine::GameObject& parent, std::string name, Place place,
                           engine::Color color, std::string label, TextLook look) {
    auto& o = MakePanel(e, parent, std::move(name), place);
    // Added here and not through MakeImage, which would turn raycastTarget off; the button's image
    // keeps the component's default.
    auto& image = o.AddComponent<engine::Image>();
    image.color = color;
    image.sprite = ButtonFrame::Sprite();
    image.sliced = true;
    auto& button = o.AddComponent<engine::Button>();
    // The label's box is centred and as large as the button, so a 240 by 56 button gets a 240 by
    // 56 text.
    MakeText(e, o, "Texto", {{0.5f, 0.5f}, {0.f, 0.f}, place.size}, std::move(label), look);
    return button;
}

}  // namespace content
