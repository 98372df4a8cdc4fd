#pragma once
#include <map>

#include <glm/glm.hpp>

#include "platform/input/Input.hpp"

namespace engine {

class Engine;

// Input for tests: keys, pointer and gamepad axes at given frames. Frames count
// as Time::frameCount does (the first Engine::Frame is frame 1); the events of
// frame N are taken in at the start of frame N. Needs the engine's Input
// subsystem; must not outlive the engine.
class ScriptedInput : public InputSource {
public:
    explicit ScriptedInput(Engine& engine);
    ~ScriptedInput() override;
    ScriptedInput(const ScriptedInput&) = delete;
    ScriptedInput& operator=(const ScriptedInput&) = delete;

    ScriptedInput& Press(long frame, Key key);
    ScriptedInput& Release(long frame, Key key);
    ScriptedInput& Tap(long frame, Key key, long heldFrames = 1);  // press, release `heldFrames` later
    ScriptedInput& PointerDown(long frame, glm::vec2 position, PointerId pointer = 0);
    ScriptedInput& PointerMove(long frame, glm::vec2 position, PointerId pointer = 0);
    ScriptedInput& PointerUp(long frame, glm::vec2 position, PointerId pointer = 0);
    ScriptedInput& Click(long frame, glm::vec2 position, PointerId pointer = 0);  // down, then up a frame later
    ScriptedInput& Axis(long frame, float horizontal, float vertical);  // a gamepad stick
    ScriptedInput& Type(long frame, std::uint32_t codepoint);
    ScriptedInput& Add(long frame, const InputEvent& e);

    void FeedFrame(Input& input) override;

private:
    Engine& engine_;
    Input& input_;
    std::multimap<long, InputEvent> events_;  // equal frames keep the order they were added in
};

}  // namespace engine
