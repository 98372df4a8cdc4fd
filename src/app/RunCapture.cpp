#include "app/RunCapture.hpp"

#include <fmt/format.h>

#include "platform/Engine.hpp"
#include "platform/ads/HouseAdService.hpp"
#include "platform/input/InputRecorder.hpp"
#include "platform/input/InputReplay.hpp"

namespace app {

RunCapture::RunCapture() = default;
RunCapture::~RunCapture() { Stop(); }

bool RunCapture::Prepare(Options& options, std::string& error) {
    if (options.replay.empty()) return true;
    recording_ = engine::InputRecording::Load(options.replay, error);
    if (!recording_) return false;
    // Its recorder was stopped before it could write the end line.
    if (!recording_->complete)
        notice_ = fmt::format("the recording {} ends early, with no end line, after frame {}: the replay stops there",
                              options.replay, recording_->frames);
    options.seed = recording_->seed;
    options.scene = recording_->scene;
    options.fps = recording_->fps;
    options.touch = recording_->touch;
    if (!engine::HouseAdModeNamed(recording_->ads)) {
        error = options.replay + ": an unknown ads setting '" + recording_->ads + "'";
        return false;
    }
    options.ads = recording_->ads;
    if (options.headless && !options.seconds)
        options.seconds = static_cast<double>(recording_->frames) / recording_->fps;
    return true;
}

bool RunCapture::Start(engine::Engine& engine, std::uint64_t seed, const Options& options, std::string& error) {
    if (recording_) {
        replay_ = std::make_unique<engine::InputReplay>(engine, std::move(*recording_));
        recording_.reset();
    }
    if (!options.record.empty()) {
        recorder_ = engine::InputRecorder::Open(options.record, engine, seed, options.fps, options.scene, error,
                                                options.touch, options.ads);
        if (!recorder_) return false;
    }
    return true;
}

float RunCapture::FrameTime(float live) const {
    return replay_ && !replay_->finished() ? replay_->NextFrameTime() : live;
}

bool RunCapture::Finish(std::string& error) { return !recorder_ || recorder_->Finish(error); }

void RunCapture::Stop() {
    replay_.reset();
    recorder_.reset();
}

}  // namespace app
