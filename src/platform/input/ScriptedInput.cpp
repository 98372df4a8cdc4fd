/*
 * Holds scripted input events in a multimap keyed by frame and feeds them to Input when the
 * engine's frame count reaches their key. The helper methods all end in Add and return the object,
 * so calls can be chained and made in any frame order. The object is registered as a source from
 * construction to destruction.
 */
#include "platform/input/ScriptedInput.hpp"

#include <stdexcept>

#include "platform/Engine.hpp"

namespace engine {

namespace {
// Called from the initializer list, so a missing Input throws before anything is registered.
Input& InputOf(Engine& engine) {
    auto* input = engine.GetSubsystem<Input>();
    if (!input) throw std::logic_error("ScriptedInput needs the engine's Input subsystem");
    return *input;
}
}  // namespace

ScriptedInput::ScriptedInput(Engine& engine) : engine_(engine), input_(InputOf(engine)) { input_.AddSource(*this); }

ScriptedInput::~ScriptedInput() { input_.RemoveSource(*this); }

ScriptedInput& ScriptedInput::Add(long frame, const InputEvent& e) {
    events_.emplace(frame, e);
    return *this;
}

ScriptedInput& ScriptedInput::Press(long frame, Key key) { return Add(frame, {.kind = InputEvent::KeyDown, .key = key}); }
ScriptedInput& ScriptedInput::Release(long frame, Key key) { return Add(frame, {.kind = InputEvent::KeyUp, .key = key}); }
// A hold of at least one frame keeps the release off the press's frame: Tap(10, key, 0) presses on
// 10 and releases on 11.
ScriptedInput& ScriptedInput::Tap(long frame, Key key, long heldFrames) {
    return Press(frame, key).Release(frame + std::max(1L, heldFrames), key);
}
ScriptedInput& ScriptedInput::PointerDown(long frame, glm::vec2 p, PointerId pointer) {
    return Add(frame, {.kind = InputEvent::PointerDown, .position = p, .pointer = pointer});
}
ScriptedInput& ScriptedInput::PointerMove(long frame, glm::vec2 p, PointerId pointer) {
    return Add(frame, {.kind = InputEvent::PointerMove, .position = p, .pointer = pointer});
}
ScriptedInput& ScriptedInput::PointerUp(long frame, glm::vec2 p, PointerId pointer) {
    return Add(frame, {.kind = InputEvent::PointerUp, .position = p, .pointer = pointer});
}
ScriptedInput& ScriptedInput::Click(long frame, glm::vec2 p, PointerId pointer) {
    return PointerDown(frame, p, pointer).PointerUp(frame + 1, p, pointer);
}
ScriptedInput& ScriptedInput::Axis(long frame, float h, float v) {
    return Add(frame, {.kind = InputEvent::AxisH, .value = h}).Add(frame, {.kind = InputEvent::AxisV, .value = v});
}
ScriptedInput& ScriptedInput::Type(long frame, std::uint32_t codepoint) {
    return Add(frame, {.kind = InputEvent::Text, .codepoint = codepoint});
}

void ScriptedInput::FeedFrame(Input& input) {
    // Events stay in the map after being fed. The lookup is for the current frame alone, so an
    // event added for a frame already past is not fed.
    auto [from, to] = events_.equal_range(engine_.time().frameCount);
    for (auto it = from; it != to; ++it) input.Feed(it->second);
}

}  // namespace engine
