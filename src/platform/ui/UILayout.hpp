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
};

// Lays out every root object named "Canvas" (in creation order) over the whole
// logical screen. Elements come out in drawing order, back to front: a parent
// before its children, siblings by RectTransform.sortingOrder and then by
// their place in the hierarchy. An object without a RectTransform takes its
// parent's rectangle.
class UILayout {
public:
    void Build(const Scene& scene);
    const std::vector<UIElement>& elements() const { return elements_; }

    static Rect ScreenRect(const UIElement& e);   // bounding box in screen pixels

private:
    void Add(GameObject& object, const UIElement& parent);
    std::vector<UIElement> elements_;
};

}  // namespace engine
