#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/Subsystem.hpp"

namespace engine {

class Engine;
class LeaderboardClient;

// The session's run ticket: a seed the leaderboard chose for this session's
// runs, signed for its player, without which no best of the session is sent.
// The rule:
//  - an online session asks for it once, as it starts (Ask); the answer comes
//    on a later frame, in the input phase, and is recorded (a replay hands it
//    over on the same frame, from the recording);
//  - the engine is seeded when it is built; the ticket's seed takes over when a
//    scene change first loads the play scene (PLAY on the title starting the
//    session's first run): the generator is seeded with it just before the
//    scene is built. If the ticket is still on its way then, the change waits
//    for it, the title staying on screen, for at most kWaitSeconds of the
//    frames' own time;
//  - from then on the client sends the session's bests with the ticket; a
//    session whose first run began without it (no answer in time, a refusal,
//    started straight in the play scene, or nothing asked: --seed) is offline,
//    and its bests stay on the device (the client answers them with its error
//    and sends nothing). The log says why, once.
class SessionTicket : public Subsystem {
public:
    static constexpr float kWaitSeconds = 3.f;

    SessionTicket(Engine& engine, int playScene);
    ~SessionTicket() override;
    SessionTicket(const SessionTicket&) = delete;
    SessionTicket& operator=(const SessionTicket&) = delete;

    // Live: asks `client` (which must outlive this) for the ticket.
    void Ask(LeaderboardClient& client);
    // A replay of a session that asked: the answer comes from the recording.
    void Expect();
    // Nothing is asked; the session is offline for this reason (and `client`, if any, told so).
    void Offline(const std::string& reason, LeaderboardClient* client = nullptr);

    // The answer: the ticket's seed, or its refusal.
    void Arrive(std::uint64_t seed);
    void Refuse(const std::string& reason);
    // Told of every answer as it comes (the recorder writes it down).
    void OnAnswer(std::function<void(std::optional<std::uint64_t> seed)> listener) { listener_ = std::move(listener); }

    bool asked() const { return asked_; }
    // The seed the session's first run was given from its ticket; none when it began without one.
    std::optional<std::uint64_t> runSeed() const { return runSeed_; }
    bool offline() const { return state_ == State::Offline; }

    void SceneLoaded() override;

private:
    enum class State { Idle, Asking, Held, Used, Offline };
    bool Gate(int scene);
    void GoOffline(const std::string& reason);

    Engine& engine_;
    int playScene_;
    State state_ = State::Idle;
    bool asked_ = false;
    bool runStarted_ = false;
    bool waiting_ = false;
    double waited_ = 0;  // the frames' own time since PLAY asked for the play scene
    std::uint64_t seed_ = 0;
    std::string ticket_;         // live: the signed text the client sends with a best
    std::int64_t expiresAt_ = 0;
    std::optional<std::uint64_t> runSeed_;
    LeaderboardClient* client_ = nullptr;
    std::function<void(std::optional<std::uint64_t>)> listener_;
};

}  // namespace engine
