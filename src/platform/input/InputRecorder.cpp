/*
 * Turns a running session into replayable text: the constructor puts the header in memory and
 * signs up with Input and, when there is one, the advertising service, whose callbacks then append
 * lines. Every line after the header goes through Write, which also copies it to the file that
 * WriteTo opened. Lines are numbered from one counter, raised in TookIn, so the moment of a call
 * within a frame decides its number. Finish detaches, adds the end line and closes the file; later
 * callbacks add nothing.
 */
#include "platform/input/InputRecorder.hpp"

#include <stdexcept>

#include "platform/Engine.hpp"
#include "platform/WholeFile.hpp"
#include "platform/ads/HouseAdService.hpp"
#include "platform/input/InputRecording.hpp"

namespace engine {

namespace {
Input& InputOf(Engine& engine) {
    auto* input = engine.GetSubsystem<Input>();
    if (!input) throw std::logic_error("a recorder needs the engine's Input subsystem");
    return *input;
}
}  // namespace

InputRecorder::InputRecorder(Engine& engine, Setup setup)
    : engine_(engine), input_(&InputOf(engine)), setup_(std::move(setup)),
      frameTime_(1.f / static_cast<float>(setup_.fps)) {
    text_ = InputRecording::HeaderText(setup_.seed, setup_.fps, setup_.scene, setup_.touch,
                                       input_->nextBindings().ToText(), setup_.ads,
                                       setup_.version.empty() ? InputRecording::kUnversioned : setup_.version,
                                       setup_.stored, RuntimePlatformName(engine_.platform()),
                                       setup_.ticketAsked);
    input_->AddListener(*this);
    if (auto* ads = engine_.GetSubsystem<HouseAdService>())
        ads->Watch([this](const std::string& what) {
            // The advert goes up or down inside this frame, after its input was taken in.
            if (!finished_) Write(InputRecording::AdvertLine(frames_, what));
        });
}

std::unique_ptr<InputRecorder> InputRecorder::Open(const std::filesystem::path& path, Engine& engine,
                                                   std::uint64_t seed, int fps, int scene, std::string& error,
                                                   bool touch, std::string_view ads) {
    if (!engine.GetSubsystem<Input>()) {
        error = "there is no input to record";
        return nullptr;
    }
    Setup setup;
    setup.seed = seed;
    setup.fps = fps;
    setup.scene = scene;
    setup.touch = touch;
    setup.ads = std::string(ads);
    auto recorder = std::make_unique<InputRecorder>(engine, std::move(setup));
    // On failure the recorder is destroyed here, and its destructor takes it off Input's listeners
    // again.
    if (!recorder->WriteTo(path, error)) return nullptr;
    return recorder;
}

InputRecorder::~InputRecorder() {
    // A failed write goes unreported here; call Finish first to learn of it, which makes this
    // second call return at once.
    std::string ignored;
    Finish(ignored);
}

bool InputRecorder::WriteTo(const std::filesystem::path& path, std::string& error) {
    out_.open(path, std::ios::trunc);
    out_ << text_;
    if (!out_) {
        // Closed, so that Write goes on in memory alone.
        out_.close();
        error = "cannot write " + path.string();
        return false;
    }
    path_ = path;
    return true;
}

void InputRecorder::Write(const std::string& line) {
    text_ += line;
    if (out_.is_open()) out_ << line;
}

void InputRecorder::TookIn(const std::vector<InputEvent>& events) {
    if (finished_) return;
    ++frames_;
    const float dt = engine_.time().unscaledDeltaTime;
    // Written before the frame's events, because the reader raises its limit of events for a long
    // frame when it meets this line. At 60 fps a frame of exactly 1/60 s writes none.
    if (dt != frameTime_) Write(InputRecording::FrameTimeLine(frames_, dt));
    if (input_->bindingsChanged()) Write(InputRecording::BindingsLine(frames_, input_->bindings().ToText()));
    for (const InputEvent& e : events) Write(InputRecording::EventLine(frames_, e));
}

void InputRecorder::TicketCame(std::optional<std::uint64_t> seed) {
    // The ticket comes before TookIn has counted this frame: with 41 frames counted, it belongs to
    // frame 42.
    if (!finished_ && setup_.ticketAsked) Write(InputRecording::TicketLine(frames_ + 1, seed));
}

void InputRecorder::NoteState(std::uint64_t digest) {
    if (!finished_ && frames_ > 0) Write(InputRecording::StateLine(frames_, digest));
}

void InputRecorder::Detach() {
    // A null input_ marks a recorder already detached, so a second call does nothing.
    if (!input_) return;
    input_->RemoveListener(*this);
    input_ = nullptr;
    if (auto* ads = engine_.GetSubsystem<HouseAdService>()) ads->Watch(nullptr);
}

bool InputRecorder::Finish(std::string& error) {
    if (finished_) return true;
    finished_ = true;
    Detach();
    Write(InputRecording::EndLine(frames_));
    if (!out_.is_open()) return true;
    out_.close();
    // The stream keeps its failure state, so this catches earlier failed writes as well as a
    // failed flush on closing.
    if (out_.fail()) {
        error = "the recording " + path_.string() + " could not be written completely";
        return false;
    }
    return true;
}

std::string InputRecorder::Snapshot() const {
    // The end line goes on the returned copy, so a run still going can be recorded further.
    return finished_ ? text_ : text_ + InputRecording::EndLine(frames_);
}

bool InputRecorder::KeepBest(std::string& error) {
    best_ = Snapshot();
    if (setup_.best.empty()) return true;
    // Whole or not at all: the old best stays until the new one is written.
    const std::filesystem::path tmp = setup_.best.string() + ".tmp";
    if (!WriteWholeFile(tmp, best_, error)) return false;
    std::error_code ec;
    std::filesystem::rename(tmp, setup_.best, ec);
    if (ec) {
        error = ec.message();
        std::filesystem::remove(tmp, ec);
        return false;
    }
    return true;
}

}  // namespace engine
