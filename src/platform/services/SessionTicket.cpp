/*
 * Ties a session's scores to a run ticket whose seed starts the first run's random numbers. Ask or
 * Expect opens the wait, Arrive or Refuse ends it, and Gate holds the play scene back meanwhile.
 * The state goes from Asking through Held to Used once Gate lets that scene pass, or else to
 * Offline.
 */
#include "platform/services/SessionTicket.hpp"

#include "platform/Engine.hpp"
#include "platform/services/LeaderboardClient.hpp"

namespace engine {

SessionTicket::SessionTicket(Engine& engine, int playScene) : engine_(engine), playScene_(playScene) {
    engine_.SetSceneGate([this](int scene) { return Gate(scene); });
}

// The client's handlers hold this; it hands answers over only in frames, and none come once the engine goes.
SessionTicket::~SessionTicket() { engine_.SetSceneGate(nullptr); }

void SessionTicket::Ask(LeaderboardClient& client) {
    client_ = &client;
    Expect();
    client.SetOffline();  // until its ticket has come
    client.OnTicketExpired([this] { GoOffline("its ticket expired"); });
    client.RequestTicket(
        [this](const LeaderboardTicket& t) {
            if (state_ != State::Asking) return;  // too late: the first run began without it
            ticket_ = t.ticket;
            expiresAt_ = t.expiresAt;
            Arrive(t.seed);
        },
        [this](const std::string& report) {
            if (state_ == State::Asking) Refuse("the leaderboard gave no ticket (" + report + ")");
        });
}

// Opens the wait without needing a client; if neither Arrive nor Refuse follows, the time-out in
// Gate ends it.
void SessionTicket::Expect() {
    state_ = State::Asking;
    asked_ = true;
}

void SessionTicket::Offline(const std::string& reason, LeaderboardClient* client) {
    if (client) client_ = client;
    GoOffline(reason);
}

void SessionTicket::Arrive(std::uint64_t seed) {
    if (state_ != State::Asking) return;
    seed_ = seed;
    state_ = State::Held;
    if (listener_) listener_(seed);
}

void SessionTicket::Refuse(const std::string& reason) {
    if (state_ != State::Asking) return;
    if (listener_) listener_(std::nullopt);
    GoOffline(reason);
}

void SessionTicket::GoOffline(const std::string& reason) {
    // Only the first reason is logged. A Used ticket still passes here, so one that expires
    // mid-session takes the session offline.
    if (state_ == State::Offline) return;
    state_ = State::Offline;
    if (client_) client_->SetOffline();
    engine_.log().Info("Leaderboard: this session is offline ({}): its scores stay on this device", reason);
}

bool SessionTicket::Gate(int scene) {
    if (scene != playScene_ || runStarted_) return true;
    if (state_ == State::Asking) {
        if (!waiting_) engine_.log().Info("Leaderboard: the first run waits for the session's ticket (at most {} s)", kWaitSeconds);
        waiting_ = true;
        // Counts from the first time the play scene is held, not from Ask, and in unscaled time,
        // so a slowed or paused game does not stretch the wait.
        waited_ += engine_.time().unscaledDeltaTime;
        // Summed frame times can land a hair under the limit; the margin saves holding one frame
        // more.
        if (waited_ < kWaitSeconds - 1e-6) return false;
        GoOffline("its ticket did not come in time");
    }
    if (state_ == State::Held) {
        // Seeded here rather than in Arrive, since numbers drawn while the ticket was only Held
        // would shift the run's sequence.
        engine_.random().Seed(seed_);
        runSeed_ = seed_;
        state_ = State::Used;
        if (client_) client_->SetTicket(ticket_, expiresAt_);
        engine_.log().Info("Leaderboard: the session's runs play under its ticket");
    }
    return true;
}

void SessionTicket::SceneLoaded() {
    if (engine_.activeSceneIndex() != playScene_ || runStarted_) return;
    // From here on Gate passes every scene at once.
    runStarted_ = true;
    if (state_ != State::Used) GoOffline("its first run began before its ticket came");
}

}  // namespace engine
