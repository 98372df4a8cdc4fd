#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Behaviour.hpp"
#include "platform/Singleton.hpp"

// The device's top ten, best first, kept in the settings store under
// "LocalRanking" as one compact JSON object:
//   {"entries":[{"playerName":"Ana","score":700},...]}
// Loading takes the stored list as it is (neither sorted nor cut); a stored text
// that is not such an object is logged and the table starts empty, and the next
// save writes a sound one over it. Every change is written back and flushed.
class rankingLocal : public engine::Behaviour, public engine::Singleton<rankingLocal> {
public:
    struct ScoreEntry {
        std::string playerName;
        std::int32_t score = 0;
        bool operator==(const ScoreEntry&) const = default;
    };

    // The stored form of the table.
    struct RankingData {
        std::vector<ScoreEntry> entries;
        explicit RankingData(std::vector<ScoreEntry> rankingEntries = {}) : entries(std::move(rankingEntries)) {}
    };

    static constexpr const char* RankingKey = "LocalRanking";
    static constexpr std::size_t MaxEntries = 10;

    std::vector<ScoreEntry> ranking;

    void OnCreate() override;
    void OnStart() override;  // LoadRanking

    // Adds the run: the name stored under "PlayerName" and the run's score (the
    // caller passes those same two), after every equal score, then drops the 11th.
    void AddScore(std::string_view playerName, std::int32_t score);
    void ClearRanking();

    // The stored text for a table, and back; Parse is false for anything else.
    static std::string Serialize(const RankingData& data);
    static bool Parse(std::string_view text, RankingData& out, std::string& error);

private:
    void SaveRanking();
    void LoadRanking();
};
