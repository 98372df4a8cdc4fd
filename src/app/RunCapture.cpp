/*
 * Carries one run's recording or replay from before the engine exists until just before it goes.
 * Prepare reads a replay and overwrites the options with its settings, so it has to run before the
 * engine is built from them; Start then hands that recording to an InputReplay, or adds an
 * InputRecorder to the engine when there is none. AfterFrame, FrameTime and Finish act on
 * whichever of the two exists, and Stop cuts the ties while the engine is still alive.
 */
#include "app/RunCapture.hpp"

#include <fmt/format.h>

#include <sstream>

#include "content/GameVersion.hpp"
#include "content/RunDigest.hpp"
#include "flow/Ajustes.hpp"
#include "platform/Engine.hpp"
#include "platform/ads/HouseAdService.hpp"
#include "platform/input/InputRecorder.hpp"
#include "platform/input/InputReplay.hpp"
#include "platform/services/SessionTicket.hpp"

namespace app {

RunCapture::RunCapture() = default;
// Program declares this member before its engine, so the engine is destroyed first. Stop has to
// have run by then; this second call finds null pointers and does nothing.
RunCapture::~RunCapture() { Stop(); }

bool RunCapture::Prepare(Options& options, std::string& error) {
    if (options.replay.empty() && !options.replayRecording) return true;
    if (options.replayRecording) {
        recording_ = std::move(*options.replayRecording);
        options.replayRecording.reset();
        // Only a label for the messages below, since a recording handed over in memory has no file
        // name.
        options.replay = "the recording";
    } else {
        recording_ = engine::InputRecording::Load(options.replay, error);
    }
    if (!recording_) return false;
    // Kept apart from the values because an empty stored list still counts: replayStore then
    // returns an empty list, not null.
    replayStore_ = recording_->hasStored;
    // Its recorder was stopped before it could write the end line.
    if (!recording_->complete)
        notice_ = fmt::format("the recording {} ends early, with no end line, after frame {}: the replay stops there",
                              options.replay, recording_->frames);
    options.seed = recording_->seed;
    options.scene = recording_->scene;
    options.fps = recording_->fps;
    options.touch = recording_->touch;
    // Checked before it is copied, so an unknown ads setting never reaches the options.
    if (!engine::HouseAdModeNamed(recording_->ads)) {
        error = options.replay + ": an unknown ads setting '" + recording_->ads + "'";
        return false;
    }
    options.ads = recording_->ads;
    options.platform = recording_->platform;
    // An explicit length wins; otherwise 3600 recorded frames at 60 fps give a run of 60 seconds.
    if (options.headless && !options.seconds)
        options.seconds = static_cast<double>(recording_->frames) / recording_->fps;
    return true;
}

const std::vector<std::pair<std::string, int>>* RunCapture::replayStore() const {
    return recording_ && replayStore_ ? &recording_->stored : nullptr;
}

bool RunCapture::Start(engine::Engine& engine, std::uint64_t seed, const Options& options, std::string& error,
                       const std::filesystem::path& best) {
    engine_ = &engine;
    fps_ = options.fps;
    if (recording_) {
        // The recording moves into the replay, so from here replaying() is false and replayStore()
        // is null. Callers must ask both before Start.
        replay_ = std::make_unique<engine::InputReplay>(engine, std::move(*recording_));
        recording_.reset();
        return true;
    }
    if (!engine.GetSubsystem<engine::Input>()) return true;
    engine::InputRecorder::Setup setup;
    setup.seed = seed;
    setup.fps = options.fps;
    setup.scene = options.scene;
    setup.touch = options.touch;
    setup.ads = options.ads;
    setup.version = content::kGameVersion;
    setup.best = best;
    // Only keys that exist are listed, so a replay can tell a value never set from a stored 0.
    for (const std::string& key : content::RunStoredKeys())
        if (engine.settings().HasKey(key)) setup.stored.emplace_back(key, engine.settings().GetInt(key, 0));
    // A UI size from the command line is not stored, yet the run's taps were laid out at it.
    if (const Ajustes* a = Ajustes::De(engine); a && a->tamanoUIForzado) {
        // Any stored size goes first, so that the key appears once, with the value the run really
        // used.
        std::erase_if(setup.stored, [](const auto& kv) { return kv.first == content::kUISizeKey; });
        setup.stored.emplace_back(content::kUISizeKey, *a->tamanoUIForzado);
    }
    auto* ticket = engine.GetSubsystem<engine::SessionTicket>();
    setup.ticketAsked = ticket && ticket->asked();
    recorder_ = &engine.AddSubsystem<engine::InputRecorder>(engine, std::move(setup));
    if (ticket) {
        engine::InputRecorder* recorder = recorder_;
        // The callback holds a bare pointer to the recorder, which is why Stop clears it.
        ticket->OnAnswer([recorder](std::optional<std::uint64_t> seed) { recorder->TicketCame(seed); });
    }
    if (!options.record.empty() && !recorder_->WriteTo(options.record, error)) return false;
    return true;
}

void RunCapture::AfterFrame(engine::Engine& engine) {
    if (recorder_) {
        // Recorder and replay use the same step, since Prepare took fps from the recording: at 60
        // fps the digests fall on frames 60, 120 and so on. Frame 0 is skipped.
        if (recorder_->frames() > 0 && recorder_->frames() % fps_ == 0) recorder_->NoteState(content::RunDigest(engine));
    } else if (replay_ && replay_->frame() > 0 && replay_->frame() % fps_ == 0 && !replay_->recording().states.empty()) {
        replay_->CheckState(content::RunDigest(engine));
    }
}

float RunCapture::FrameTime(float live) const {
    return replay_ && !replay_->finished() ? replay_->NextFrameTime() : live;
}

bool RunCapture::Finish(std::string& error) { return !recorder_ || recorder_->Finish(error); }

void RunCapture::Stop() {
    replay_.reset();
    if (recorder_ && engine_)
        if (auto* ticket = engine_->GetSubsystem<engine::SessionTicket>()) ticket->OnAnswer(nullptr);
    // The engine owns the recorder, so it is detached and forgotten here, not deleted.
    if (recorder_) recorder_->Detach();
    recorder_ = nullptr;
}

}  // namespace app
