#include "platform/ui/UILayout.hpp"

#include <algorithm>

#include "platform/GameObject.hpp"
#include "platform/Scene.hpp"
#include "platform/render/Screen.hpp"
#include "platform/ui/UI.hpp"

namespace engine {

static bool Shown(const GameObject& o) { return o.activeSelf() && !o.destroyRequested(); }

void UILayout::Build(const Scene& scene) {
    elements_.clear();
    // UI pixels have y up from the bottom left; the screen has y down from the top left.
    const UIElement screen{nullptr, {{0.f, static_cast<float>(kLogicalHeight)}, {1.f, 0.f}, {0.f, -1.f}},
                           {{0.f, 0.f}, {static_cast<float>(kLogicalWidth), static_cast<float>(kLogicalHeight)}}};
    for (const auto& object : scene.objects())
        if (!object->transform().parent() && object->name == "Canvas" && Shown(*object)) Add(*object, screen);
}

void UILayout::Add(GameObject& object, const UIElement& parent) {
    UIElement e{&object, parent.toScreen, parent.rect};
    const auto* rt = object.GetComponent<RectTransform>();
    if (rt && parent.object) {   // the canvas itself always spans the screen
        glm::vec2 anchorPoint = parent.rect.min + rt->anchor * parent.rect.size();
        const Transform& t = object.transform();
        glm::vec3 scale = t.localScale();
        glm::vec3 ax = t.localRotation() * glm::vec3(scale.x, 0.f, 0.f);
        glm::vec3 ay = t.localRotation() * glm::vec3(0.f, scale.y, 0.f);
        e.toScreen = parent.toScreen * Affine2{anchorPoint + rt->anchoredPosition, glm::vec2(ax), glm::vec2(ay)};
        e.rect = {-rt->pivot * rt->sizeDelta, (glm::vec2(1.f) - rt->pivot) * rt->sizeDelta};
    }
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
