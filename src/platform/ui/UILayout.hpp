#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Affine2.hpp"

namespace engine {

class GameObject;
class Scene;

// One switched-on object under a canvas, with where it sits on the screen.
struct UIElement {
    GameObject* object = nullptr;
    Affine2 toScreen;   // its local UI pixels (y up, origin at its pivot) to screen pixels (y down)
    Rect rect;          // its rectangle in those local pixels
    float scale = 1.f;  // screen pixels per UI pixel from its canvas's factor and any fitting (texts are drawn that sharp)
};

// Lays out every root object named "Canvas" over the whole logical screen,
// canvases by their RectTransform.sortingOrder (if any) and then in creation
// order. A canvas with a CanvasScaler lays its children out in the screen's
// size divided by its factor and draws them that much bigger. Elements come out
// in drawing order, back to front: a parent before its children, siblings by
// RectTransform.sortingOrder and then by their place in the hierarchy. An
// object without a RectTransform takes its parent's rectangle. An element kept
// on the screen (RectTransform::keepOnScreen) is fitted after its whole
// subtree is laid out; one kept at the design's size (keepDesignSize) undoes
// its canvas's factor about its anchor.
class UILayout {
public:
    void Build(const Scene& scene);
    const std::vector<UIElement>& elements() const { return elements_; }

    static Rect ScreenRect(const UIElement& e);   // bounding box in screen pixels
    // Screen pixels per UI pixel of an object's own frame, before any fitting:
    // its canvas's factor, or 1 at or under an element kept at the design's size.
    static float CanvasScale(const GameObject& object);

private:
    void Add(GameObject& object, const UIElement& parent);
    void KeepOnScreen(std::size_t first);
    std::vector<UIElement> elements_;
};

}  // namespace engine
