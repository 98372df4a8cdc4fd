#include "services/rankingUI.hpp"

#include <string_view>

#include <fmt/format.h>

#include "platform/ui/Utf8.hpp"

namespace {

constexpr std::size_t kAnchoScore = 8;
constexpr int kAnchoHastaScore = 23;  // place digits + name + dots, the point aside

std::size_t UnidadesUtf16(std::uint32_t c) { return c >= 0x10000 ? 2 : 1; }

// The first `limite` UTF-16 units of a UTF-8 name, and how many units that is. A
// character that would be split in two is left out whole.
std::pair<std::string, std::size_t> Cortar(std::string_view nombre, std::size_t limite) {
    std::string out;
    std::size_t unidades = 0;
    for (std::uint32_t c : engine::utf8::Decode(nombre)) {
        if (unidades + UnidadesUtf16(c) > limite) break;
        engine::utf8::Append(out, c);
        unidades += UnidadesUtf16(c);
    }
    return {out, unidades};
}

// Padded as text, so a negative score keeps its sign after the zeros ("000000-5").
std::string Rellenar(std::int32_t score) {
    std::string s = std::to_string(score);
    if (s.size() < kAnchoScore) s.insert(0, kAnchoScore - s.size(), '0');
    return s;
}

}  // namespace

void rankingUI::OnStart() {
    rankingUI* display = rankingUI_ ? rankingUI_.get() : this;
    static const std::vector<rankingLocal::ScoreEntry> kVacia;
    display->UpdateRankingText(localRanking ? localRanking->ranking : kVacia);
}

void rankingUI::UpdateRankingText(const std::vector<rankingLocal::ScoreEntry>& ranking) {
    if (auto* t = rankingText.get()) t->text = Texto(ranking);
}

int rankingUI::GetDigitsCount(std::int64_t number) { return static_cast<int>(std::to_string(number).size()); }

std::string rankingUI::Texto(const std::vector<rankingLocal::ScoreEntry>& ranking) {
    std::string texto;
    for (int p = 1; p <= kLugares; ++p) {
        const bool hay = static_cast<std::size_t>(p - 1) < ranking.size();
        auto [nombre, largo] = hay ? Cortar(ranking[p - 1].playerName, kLargoNombre)
                                   : std::pair<std::string, std::size_t>{kSinNombre, 12};
        const int puntos = kAnchoHastaScore - GetDigitsCount(p) - static_cast<int>(largo);
        const std::string linea = fmt::format("{}.{}{}{}\n", p, nombre, std::string(std::max(puntos, 0), '.'),
                                              Rellenar(hay ? ranking[p - 1].score : 0));
        texto += fmt::format("<color=#{}>{}</color>", kColores[p - 1], linea);
    }
    return texto;
}
