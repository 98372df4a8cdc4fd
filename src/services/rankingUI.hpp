#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Behaviour.hpp"
#include "platform/Ref.hpp"
#include "platform/ui/UI.hpp"
#include "services/rankingLocal.hpp"

// Draws the top ten into one text, once, on start: a line a place, each in the
// place's colour tag, "p." + the name cut to 20 (UTF-16 units, as the table's
// texts count) + dots to 24 characters + the score padded to 8 with zeros.
// A place without an entry shows twelve hyphens and 00000000.
class rankingUI : public engine::Behaviour {
public:
    engine::Ref<engine::Text> rankingText;      // monospace keeps the dotted columns
    engine::Ref<rankingLocal> localRanking;
    engine::Ref<rankingUI> rankingUI_;          // normally this same display

    static constexpr int kLugares = 10;
    static constexpr std::size_t kLargoNombre = 20;
    static constexpr const char* kSinNombre = "------------";
    // The places' colours, as their tag texts, best first.
    static constexpr const char* kColores[kLugares] = {"E37373", "C7CF5C", "78ABD6", "FAB540", "D98CE8",
                                                       "A6DBB5", "5EC7D9", "F0E373", "E0A1BA", "9EBFDB"};

    void OnStart() override;
    void UpdateRankingText(const std::vector<rankingLocal::ScoreEntry>& ranking);

    static int GetDigitsCount(std::int64_t number);
    // The whole table's text (what UpdateRankingText writes).
    static std::string Texto(const std::vector<rankingLocal::ScoreEntry>& ranking);
};
