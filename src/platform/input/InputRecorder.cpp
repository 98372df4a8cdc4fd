#include "platform/input/InputRecorder.hpp"

#include "platform/Engine.hpp"
#include "platform/input/InputRecording.hpp"

namespace engine {

std::unique_ptr<InputRecorder> InputRecorder::Open(const std::filesystem::path& path, Engine& engine,
                                                   std::uint64_t seed, int fps, int scene, std::string& error,
                                                   bool touch, std::string_view ads) {
    auto* input = engine.GetSubsystem<Input>();
    if (!input) {
        error = "there is no input to record";
        return nullptr;
    }
    std::ofstream out(path, std::ios::trunc);
    out << InputRecording::HeaderText(seed, fps, scene, touch, input->nextBindings().ToText(), ads);
    if (!out) {
        error = "cannot write " + path.string();
        return nullptr;
    }
    return std::unique_ptr<InputRecorder>(
        new InputRecorder(engine, *input, std::move(out), path, 1.f / static_cast<float>(fps)));
}

InputRecorder::InputRecorder(Engine& engine, Input& input, std::ofstream out, std::filesystem::path path,
                             float frameTime)
    : engine_(engine), input_(input), out_(std::move(out)), path_(std::move(path)), frameTime_(frameTime) {
    input_.AddListener(*this);
}

InputRecorder::~InputRecorder() {
    std::string ignored;
    Finish(ignored);
}

void InputRecorder::TookIn(const std::vector<InputEvent>& events) {
    if (finished_) return;
    ++frames_;
    const float dt = engine_.time().unscaledDeltaTime;
    if (dt != frameTime_) out_ << InputRecording::FrameTimeLine(frames_, dt);
    if (input_.bindingsChanged()) out_ << InputRecording::BindingsLine(frames_, input_.bindings().ToText());
    for (const InputEvent& e : events) out_ << InputRecording::EventLine(frames_, e);
}

bool InputRecorder::Finish(std::string& error) {
    if (finished_) return true;
    finished_ = true;
    input_.RemoveListener(*this);
    out_ << InputRecording::EndLine(frames_);
    out_.close();
    if (out_.fail()) {
        error = "the recording " + path_.string() + " could not be written completely";
        return false;
    }
    return true;
}

}  // namespace engine
