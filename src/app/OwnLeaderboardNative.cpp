/*
 * Starts the leaderboard service inside the game's process and tells the client how to reach it.
 * The headless flag decides both whether a socket is opened and which way Connect takes, so the
 * two have to agree.
 */
#include "app/OwnLeaderboard.hpp"

#include "content/GameVersion.hpp"
#include "leaderboard/Embedded.hpp"

namespace app {

namespace {

class EmbeddedLeaderboard : public OwnLeaderboard {
public:
    EmbeddedLeaderboard(std::unique_ptr<leaderboard::Embedded> service, bool headless)
        : service_(std::move(service)), headless_(headless) {}

    void Connect(engine::LeaderboardClient::Options& lo) override {
        if (!headless_) {
            lo.url = service_->url();
            return;
        }
        // The callback holds a plain pointer, so this object must outlive the client that calls
        // it; Program's destructor drops the engine, and the client with it, in its body.
        leaderboard::Embedded* service = service_.get();
        lo.inProcess = [service](const engine::LeaderboardClient::Call& c) {
            auto [status, body] = service->Handle(c.method, c.target, c.authorization, c.body);
            return engine::LeaderboardClient::Answer{status, std::move(body)};
        };
    }

private:
    std::unique_ptr<leaderboard::Embedded> service_;
    bool headless_;
};

}  // namespace

std::unique_ptr<OwnLeaderboard> OwnLeaderboard::Start(const std::filesystem::path& dataDir, bool headless,
                                                      std::string& error) {
    // It replays every best score with the game's own verifier, in a child process.
    auto service = leaderboard::Embedded::Start(dataDir / "leaderboard.db", error, /*withSocket=*/!headless,
                                                leaderboard::ReplayVerifier::Beside(leaderboard::ReplayVerifier::kProgram),
                                                content::kGameVersion);
    // Start has put the reason into error; the caller logs it and goes on without a service.
    if (!service) return nullptr;
    return std::make_unique<EmbeddedLeaderboard>(std::move(service), headless);
}

}  // namespace app
