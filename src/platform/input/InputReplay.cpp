/*
 * Plays a recording back through Input frame by frame and notes where the new run departs from it.
 * FeedFrame moves on the frame counter that the rest is measured against: input events,
 * rebindings, the ticket's answer, the adverts the watcher hears of and the state digests. Cursors
 * into the recorded lists only move forward, so a frame must be fed before its adverts are judged
 * or CheckState is called for it.
 */
#include "platform/input/InputReplay.hpp"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

#include "platform/Engine.hpp"
#include "platform/ads/HouseAdService.hpp"
#include "platform/services/SessionTicket.hpp"

namespace engine {

namespace {
Input& InputOf(Engine& engine) {
    auto* input = engine.GetSubsystem<Input>();
    if (!input) throw std::logic_error("a replay needs the engine's Input subsystem");
    return *input;
}
}  // namespace

// InputOf throws before the source or the watcher is registered, so a failed lookup leaves nothing
// to undo.
InputReplay::InputReplay(Engine& engine, InputRecording recording)
    : input_(InputOf(engine)), recording_(std::move(recording)) {
    input_.AddSource(*this);
    input_.TakeOnlyFrom(this);
    // The keys the run was played with, whatever this player has bound.
    auto played = DefaultBindings().WithText(recording_.bindings);
    input_.SetBindings(played ? *played : DefaultBindings());
    ticket_ = engine.GetSubsystem<SessionTicket>();
    if (!recording_.hasStored) return;  // older formats kept no adverts
    if (auto* ads = engine.GetSubsystem<HouseAdService>()) {
        ads_ = ads;
        ads->Watch([this](const std::string& what) {
            const auto& want = recording_.adverts;
            // A best's recording is taken as the best is set, in the middle of its last
            // frame: what came later in that frame (the game over's interstitial) is not in it.
            const bool afterTheCut = frame_ >= recording_.frames;
            // Only the first difference is kept: one extra or missing advert shifts the pairing of
            // those after it.
            if (advertMismatch_.empty()) {
                if (advertsSeen_ >= want.size()) {
                    if (!afterTheCut)
                        advertMismatch_ = fmt::format("frame {}: {}, which the recording does not have", frame_, what);
                } else if (want[advertsSeen_].first != frame_ || want[advertsSeen_].second != what)
                    advertMismatch_ = fmt::format("frame {}: {}, where the recording has frame {}: {}", frame_, what,
                                                  want[advertsSeen_].first, want[advertsSeen_].second);
            }
            ++advertsSeen_;
        });
    }
}

InputReplay::~InputReplay() {
    // The watcher captured `this`; left in place, a later advert would call into a destroyed
    // replay.
    if (ads_) ads_->Watch(nullptr);
    input_.RemoveSource(*this);
}

std::string InputReplay::AdvertMismatch() const {
    if (!advertMismatch_.empty()) return advertMismatch_;
    const auto& want = recording_.adverts;
    // An advert recorded on frame 90 counts as missing as soon as frame 90 is fed, so ask once
    // that frame has run.
    if (advertsSeen_ < want.size() && want[advertsSeen_].first <= frame_)
        return fmt::format("frame {}: {} did not happen", want[advertsSeen_].first, want[advertsSeen_].second);
    return "";
}

void InputReplay::CheckState(std::uint64_t digest) {
    const auto& states = recording_.states;
    while (nextState_ < states.size() && states[nextState_].first < frame_) ++nextState_;
    if (nextState_ == states.size() || states[nextState_].first != frame_) return;
    // Frames count from 1, so 0 can stand for no drift; later disagreements leave the first frame
    // in place.
    if (driftFrame_ == 0 && states[nextState_].second != digest) driftFrame_ = frame_;
    ++nextState_;
}

std::string InputReplay::StateMismatch() const {
    if (driftFrame_ == 0) return "";
    return fmt::format("the replay left the recorded run by second {} of play (frame {}: its state differs from the "
                       "recording's there)", driftSecond(), driftFrame_);
}

void InputReplay::FeedFrame(Input& input) {
    ++frame_;
    // The cursor stops at the first entry of another frame, which is why entries must be in frame
    // order.
    const auto& events = recording_.events;
    while (next_ < events.size() && events[next_].frame == frame_) input.Feed(events[next_++].event);
    const auto& changes = recording_.bindingChanges;
    while (nextBindings_ < changes.size() && changes[nextBindings_].first == frame_)
        if (auto b = DefaultBindings().WithText(changes[nextBindings_++].second)) input.SetBindings(*b);
    // The run ticket's answer, in the input phase of the frame it came in.
    if (ticket_ && recording_.ticketFrame == frame_) {
        // ticketFrame stays 0 when no answer came, and frame_ is at least 1 here, so the ticket
        // then hears nothing.
        if (recording_.ticketSeed)
            ticket_->Arrive(*recording_.ticketSeed);
        else
            ticket_->Refuse("the recorded session's ticket was refused");
    }
    if (finished()) input.TakeOnlyFrom(nullptr);
}

float InputReplay::FrameTime(long frame) const {
    const auto& times = recording_.frameTimes;
    // Binary search, so frameTimes must be sorted by frame. With only `57 dt 0.02` at 60 fps,
    // frame 57 gives 0.02 and frame 58 gives 1/60.
    auto it = std::lower_bound(times.begin(), times.end(), frame, [](auto& t, long f) { return t.first < f; });
    if (it != times.end() && it->first == frame) return it->second;
    return 1.f / static_cast<float>(recording_.fps);
}

}  // namespace engine
