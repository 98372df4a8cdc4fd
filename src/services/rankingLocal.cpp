/*
 * Keeps the device's best results in memory and mirrors them to the settings store as JSON.
 * OnStart fills the list through LoadRanking and Parse; AddScore and ClearRanking change it and
 * then call SaveRanking, which goes through Serialize. Parse must accept what Serialize writes, so
 * a change to the keys or value types has to be made in both.
 */
#include "services/rankingLocal.hpp"

#include <algorithm>
#include <limits>

#include <nlohmann/json.hpp>

#include "flow/GameManager.hpp"
#include "platform/GameObject.hpp"
#include "platform/Log.hpp"
#include "platform/SettingsStore.hpp"
#include "services/gestorRankingLocal.hpp"

void rankingLocal::OnCreate() { ClaimInstance(*this); }

void rankingLocal::OnStart() { LoadRanking(); }

void rankingLocal::AddScore(std::string_view playerName, std::int32_t score) {
    ScoreEntry entry;
    // The stored name and the live GameManager score win; the arguments serve only when those are
    // absent.
    entry.playerName = settings().GetString(gestorRankingLocal::PlayerNameKey, playerName);
    entry.score = GameManager::Instance() ? GameManager::Instance()->score : score;
    ranking.push_back(std::move(entry));
    // Stable: the newcomer stays after every equal score, so the earlier result keeps its place.
    std::stable_sort(ranking.begin(), ranking.end(),
                     [](const ScoreEntry& a, const ScoreEntry& b) { return a.score > b.score; });
    // With ten entries ending in 300, a new 300 sorts to index 10 and is the one dropped.
    if (ranking.size() > MaxEntries) ranking.erase(ranking.begin() + MaxEntries);
    SaveRanking();
}

void rankingLocal::ClearRanking() {
    ranking.clear();
    SaveRanking();
}

void rankingLocal::SaveRanking() {
    settings().SetString(RankingKey, Serialize(RankingData(ranking)));
    settings().Save();
}

void rankingLocal::LoadRanking() {
    // Nothing stored yet is no error: the list stays as it is and nothing is logged.
    if (!settings().HasKey(RankingKey)) return;
    RankingData data;
    std::string error;
    if (!Parse(settings().GetString(RankingKey), data, error)) {
        log().Info("Could not load the local ranking: {}", error);
        return;
    }
    ranking = std::move(data.entries);
}

std::string rankingLocal::Serialize(const RankingData& data) {
    nlohmann::ordered_json entries = nlohmann::ordered_json::array();
    for (const ScoreEntry& e : data.entries) {
        nlohmann::ordered_json o;
        o["playerName"] = e.playerName;
        o["score"] = e.score;
        entries.push_back(std::move(o));
    }
    nlohmann::ordered_json root;
    root["entries"] = std::move(entries);
    // A name with broken UTF-8 is kept readable rather than failing the save.
    return root.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

bool rankingLocal::Parse(std::string_view text, RankingData& out, std::string& error) {
    // The false turns exceptions off: bad text gives a discarded value, which the next test
    // catches.
    const auto root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        error = "the stored text is not valid JSON";
        return false;
    }
    if (!root.is_object() || !root.contains("entries") || !root["entries"].is_array()) {
        error = "the stored JSON has no list of entries";
        return false;
    }
    // Gathered apart from out, so a bad entry halfway through leaves the caller's data untouched.
    std::vector<ScoreEntry> entries;
    for (const auto& e : root["entries"]) {
        if (!e.is_object() || !e.contains("playerName") || !e["playerName"].is_string() || !e.contains("score") ||
            !e["score"].is_number_integer()) {
            error = "an entry lacks a name or a whole-number score";
            return false;
        }
        const auto score = e["score"].get<std::int64_t>();
        // The unsigned test is needed because values above the int64 range wrap in the conversion:
        // 18446744073709551615 becomes -1 and would pass the first two tests.
        if (score < std::numeric_limits<std::int32_t>::min() || score > std::numeric_limits<std::int32_t>::max() ||
            (e["score"].is_number_unsigned() && e["score"].get<std::uint64_t>() > std::numeric_limits<std::int32_t>::max())) {
            error = "a score is out of range";
            return false;
        }
        entries.push_back({e["playerName"].get<std::string>(), static_cast<std::int32_t>(score)});
    }
    out.entries = std::move(entries);
    return true;
}
