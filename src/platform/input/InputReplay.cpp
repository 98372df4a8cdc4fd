#include "platform/input/InputReplay.hpp"

#include <algorithm>
#include <stdexcept>

#include "platform/Engine.hpp"

namespace engine {

namespace {
Input& InputOf(Engine& engine) {
    auto* input = engine.GetSubsystem<Input>();
    if (!input) throw std::logic_error("a replay needs the engine's Input subsystem");
    return *input;
}
}  // namespace

InputReplay::InputReplay(Engine& engine, InputRecording recording)
    : input_(InputOf(engine)), recording_(std::move(recording)) {
    input_.AddSource(*this);
    input_.TakeOnlyFrom(this);
    // The keys the run was played with, whatever this player has bound.
    auto played = DefaultBindings().WithText(recording_.bindings);
    input_.SetBindings(played ? *played : DefaultBindings());
}

InputReplay::~InputReplay() { input_.RemoveSource(*this); }

void InputReplay::FeedFrame(Input& input) {
    ++frame_;
    const auto& events = recording_.events;
    while (next_ < events.size() && events[next_].frame == frame_) input.Feed(events[next_++].event);
    const auto& changes = recording_.bindingChanges;
    while (nextBindings_ < changes.size() && changes[nextBindings_].first == frame_)
        if (auto b = DefaultBindings().WithText(changes[nextBindings_++].second)) input.SetBindings(*b);
    if (finished()) input.TakeOnlyFrom(nullptr);
}

float InputReplay::FrameTime(long frame) const {
    const auto& times = recording_.frameTimes;
    auto it = std::lower_bound(times.begin(), times.end(), frame, [](auto& t, long f) { return t.first < f; });
    if (it != times.end() && it->first == frame) return it->second;
    return 1.f / static_cast<float>(recording_.fps);
}

}  // namespace engine
