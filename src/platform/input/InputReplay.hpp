#pragma once
#include <string>

#include "platform/input/InputRecording.hpp"

namespace engine {

class Engine;
class HouseAdService;
class SessionTicket;

// Feeds a recording back into Input at the frames it was taken in. The run that
// replays it must start as the recorded one did: the recording's seed, scene and
// frame times (FrameTime). While it lasts it is Input's only source (live input is
// dropped); after its last frame the player has the controls again. Attach it
// before the first frame; it must not outlive the engine. A session's run ticket
// (SessionTicket) gets its recorded answer on the frame it came.
class InputReplay : public InputSource {
public:
    InputReplay(Engine& engine, InputRecording recording);  // throws std::logic_error without Input
    ~InputReplay() override;
    InputReplay(const InputReplay&) = delete;
    InputReplay& operator=(const InputReplay&) = delete;

    void FeedFrame(Input& input) override;

    // The time of frame `frame` (from 1) as it was recorded.
    float FrameTime(long frame) const;
    float NextFrameTime() const { return FrameTime(frame_ + 1); }
    long frames() const { return recording_.frames; }
    bool finished() const { return frame_ >= recording_.frames; }
    long frame() const { return frame_; }  // frames fed so far
    const InputRecording& recording() const { return recording_; }
    // How the replay's adverts went another way than the recorded ones (format 5
    // on): empty while they agree. Judged up to the frame fed last.
    std::string AdvertMismatch() const;
    // The run's digest at the end of the frame fed last, checked against the
    // recording's state line there, if it has one (format 6 on).
    void CheckState(std::uint64_t digest);
    // The second of play after which the replay left the recorded run (its first
    // state line that disagreed, at frame fps * second); 0 while they agree.
    long driftSecond() const { return driftFrame_ == 0 ? 0 : driftFrame_ / recording_.fps; }
    // Said for a person: empty while they agree.
    std::string StateMismatch() const;

private:
    Input& input_;
    HouseAdService* ads_ = nullptr;
    SessionTicket* ticket_ = nullptr;  // handed the recorded ticket's answer
    InputRecording recording_;
    std::size_t next_ = 0;      // the next entry to feed
    std::size_t nextBindings_ = 0;
    long frame_ = 0;            // frames fed so far
    std::size_t advertsSeen_ = 0;
    std::string advertMismatch_;  // the first one
    std::size_t nextState_ = 0;   // the next state line to check
    long driftFrame_ = 0;         // the frame of the first state line that disagreed
};

}  // namespace engine
