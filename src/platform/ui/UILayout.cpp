#include "platform/ui/UILayout.hpp"

#include <algorithm>

#include "platform/GameObject.hpp"
#include "platform/Scene.hpp"
#include "platform/render/Screen.hpp"
#include "platform/ui/UI.hpp"

namespace engine {

static bool Shown(const GameObject& o) { return o.activeSelf() && !o.destroyRequested(); }

static float Factor(const GameObject& canvas) {
    const auto* scaler = canvas.GetComponent<CanvasScaler>();
    if (!scaler || !scaler->enabled() || scaler->scaleFactor <= 0.f) return 1.f;
    if (scaler->contentWidth <= 0.f) return scaler->scaleFactor;
    return std::clamp(static_cast<float>(kLogicalWidth) / scaler->contentWidth, 1.f, scaler->scaleFactor);
}

void UILayout::Build(const Scene& scene) {
    elements_.clear();
    std::vector<std::pair<int, GameObject*>> canvases;
    for (const auto& object : scene.objects())
        if (!object->transform().parent() && object->name == "Canvas" && Shown(*object)) {
            const auto* rt = object->GetComponent<RectTransform>();
            canvases.emplace_back(rt ? rt->sortingOrder : 0, object.get());
        }
    std::stable_sort(canvases.begin(), canvases.end(), [](auto& a, auto& b) { return a.first < b.first; });
    const glm::vec2 size{static_cast<float>(kLogicalWidth), static_cast<float>(kLogicalHeight)};
    for (auto& [order, canvas] : canvases) {
        // UI pixels have y up from the bottom left; the screen has y down from the top left.
        const float k = Factor(*canvas);
        const UIElement screen{nullptr, {{0.f, size.y}, {k, 0.f}, {0.f, -k}}, {{0.f, 0.f}, size / k}, k};
        Add(*canvas, screen);
    }
}

float UILayout::CanvasScale(const GameObject& object) {
    const Transform* t = &object.transform();
    for (; t->parent(); t = t->parent())
        if (const auto* rt = t->gameObject().GetComponent<RectTransform>(); rt && rt->keepDesignSize) return 1.f;
    return t->gameObject().name == "Canvas" ? Factor(t->gameObject()) : 1.f;
}

void UILayout::Add(GameObject& object, const UIElement& parent) {
    UIElement e{&object, parent.toScreen, parent.rect, parent.scale};
    const auto* rt = object.GetComponent<RectTransform>();
    if (rt && parent.object) {   // the canvas itself always spans the screen
        glm::vec2 anchorPoint = parent.rect.min + rt->anchor * parent.rect.size();
        const Transform& t = object.transform();
        glm::vec3 scale = t.localScale();
        glm::vec3 ax = t.localRotation() * glm::vec3(scale.x, 0.f, 0.f);
        glm::vec3 ay = t.localRotation() * glm::vec3(0.f, scale.y, 0.f);
        if (rt->keepDesignSize && parent.scale != 1.f) {
            // Its offset and size in screen pixels: the parent's frame is that much bigger.
            const float undo = 1.f / parent.scale;
            e.toScreen = parent.toScreen * Affine2{anchorPoint + rt->anchoredPosition * undo, glm::vec2(ax) * undo,
                                                   glm::vec2(ay) * undo};
            e.scale = 1.f;
        } else {
            e.toScreen = parent.toScreen * Affine2{anchorPoint + rt->anchoredPosition, glm::vec2(ax), glm::vec2(ay)};
        }
        e.rect = {-rt->pivot * rt->sizeDelta, (glm::vec2(1.f) - rt->pivot) * rt->sizeDelta};
    }
    const std::size_t index = elements_.size();
    elements_.push_back(e);

    std::vector<std::pair<int, Transform*>> children;
    for (Transform* child : object.transform().children()) {
        if (!Shown(child->gameObject())) continue;
        const auto* crt = child->gameObject().GetComponent<RectTransform>();
        children.emplace_back(crt ? crt->sortingOrder : 0, child);
    }
    std::stable_sort(children.begin(), children.end(), [](auto& a, auto& b) { return a.first < b.first; });
    const UIElement self = e;   // elements_ may grow while children are added
    for (auto& [order, child] : children) Add(child->gameObject(), self);
    if (rt && rt->keepOnScreen && parent.object) KeepOnScreen(index);
}

// Shrinks the elements from `first` on (one element and its subtree) about
// their middle, and moves them in, so that their bounding box fits the screen;
// never below the design's size (a canvas's factor of 1), so no text gets
// smaller than it was made. What cannot fit then is centred.
void UILayout::KeepOnScreen(std::size_t first) {
    Rect box = ScreenRect(elements_[first]);
    for (std::size_t i = first + 1; i < elements_.size(); ++i) {
        const Rect r = ScreenRect(elements_[i]);
        box.min = glm::min(box.min, r.min);
        box.max = glm::max(box.max, r.max);
    }
    const glm::vec2 margin(RectTransform::kScreenMargin);
    const Rect room{margin, glm::vec2(kLogicalWidth, kLogicalHeight) - margin};
    if (box.min.x >= room.min.x && box.min.y >= room.min.y && box.max.x <= room.max.x && box.max.y <= room.max.y)
        return;
    const glm::vec2 size = box.size(), space = room.size();
    const float smallest = elements_[first].scale > 1.f ? 1.f / elements_[first].scale : 1.f;
    const float k = std::clamp(std::min(size.x > 0.f ? space.x / size.x : 1.f, size.y > 0.f ? space.y / size.y : 1.f),
                               smallest, 1.f);
    const glm::vec2 centre = box.center();
    const glm::vec2 half = size * k * 0.5f;
    // The shrunk box's middle, moved the least that puts it inside (on an axis it cannot fit, centred).
    glm::vec2 to;
    for (int a = 0; a < 2; ++a) {
        const float lo = room.min[a] + half[a], hi = room.max[a] - half[a];
        to[a] = lo <= hi ? std::clamp(centre[a], lo, hi) : room.center()[a];
    }
    const Affine2 fit{to - k * centre, {k, 0.f}, {0.f, k}};
    for (std::size_t i = first; i < elements_.size(); ++i) {
        elements_[i].toScreen = fit * elements_[i].toScreen;
        elements_[i].scale *= k;
    }
}

Rect UILayout::ScreenRect(const UIElement& e) {
    glm::vec2 corners[] = {e.toScreen(e.rect.min), e.toScreen({e.rect.max.x, e.rect.min.y}), e.toScreen(e.rect.max),
                           e.toScreen({e.rect.min.x, e.rect.max.y})};
    Rect r{corners[0], corners[0]};
    for (auto& c : corners) {
        r.min = glm::min(r.min, c);
        r.max = glm::max(r.max, c);
    }
    return r;
}

}  // namespace engine
