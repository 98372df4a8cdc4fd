#include "app/ReplayCheck.hpp"

#include <algorithm>
#include <memory>
#include <sstream>

#include <fmt/format.h>

#include "app/Program.hpp"
#include "content/GameVersion.hpp"
#include "platform/input/InputRecording.hpp"
#include "platform/Engine.hpp"
#include "platform/services/SessionTicket.hpp"

namespace app {

bool ReplayCheck::ReadUpTo(std::istream& in, std::size_t limit, std::string& text) {
    char piece[64 * 1024];
    while (text.size() <= limit && in) {
        in.read(piece, static_cast<std::streamsize>(std::min(sizeof piece, limit + 1 - text.size())));
        text.append(piece, static_cast<std::size_t>(in.gcount()));
    }
    return text.size() <= limit;
}

nlohmann::ordered_json ReplayCheck::Check(std::istream& in, std::optional<int> claimedBest) {
    std::string text;
    ReadUpTo(in, kMaxBytes, text);  // one byte over the cap at most: refused as too large
    return CheckText(std::move(text), claimedBest);
}

nlohmann::ordered_json ReplayCheck::CheckText(std::string text, std::optional<int> claimedBest, bool teardown) {
    nlohmann::ordered_json out;
    out["version"] = content::kGameVersion;
    auto refuse = [&](std::string why) {
        out["error"] = std::move(why);
        return out;
    };
    if (text.size() > kMaxBytes) return refuse(fmt::format("the recording is larger than {} bytes", kMaxBytes));

    std::istringstream lines(std::move(text));
    std::string error;
    auto rec = engine::InputRecording::Read(lines, error);
    if (!rec) return refuse("the recording is damaged or not a recording (" + error + ")");
    if (!rec->hasStored)
        return refuse("the recording is from before recordings kept their version (format 5); it cannot be checked");
    if (rec->version != content::kGameVersion)
        return refuse(fmt::format("the recording is of version {} of the game; this one is {}", rec->version,
                                  content::kGameVersion));
    if (!rec->complete) return refuse("the recording has no end line: it was cut short");

    Options options;
    options.headless = true;
    options.verifying = true;
    const std::optional<std::uint64_t> ticketSeed = rec->ticketSeed;
    options.replayRecording = std::make_shared<engine::InputRecording>(std::move(*rec));  // read once: the replay takes it
    options.claimedBest = claimedBest;
    auto owned = std::make_unique<Program>(std::move(options));
    Program& program = *owned;
    // Tearing a whole scene down costs a good part of a short check; a process about to end need not.
    if (!teardown) (void)owned.release();
    if (program.Run() != 0) return refuse("the recording could not be replayed");
    const auto& line = program.runLine();
    // A run ticket's seed proves nothing unless the session's first run started under it.
    if (ticketSeed) {
        const auto* ticket = program.engine().GetSubsystem<engine::SessionTicket>();
        if (!ticket || ticket->runSeed() != ticketSeed)
            return refuse("the recording's runs did not start under its ticket's seed");
    }
    if (auto differ = line.find("adverts_differ"); differ != line.end())
        return refuse("the replay's adverts differ from the run's (" + differ->get<std::string>() + ")");
    auto score = line.find("score");
    if (score == line.end()) return refuse("the replay ends outside a run: it has no score");
    out["score"] = *score;
    out["frames"] = line.value("frames", 0);
    // Where a replay drifted from the run it came from: the service says so when it refuses.
    if (auto drift = line.find("state_differs_from_s"); drift != line.end()) out["drift_s"] = *drift;
    return out;
}

}  // namespace app
