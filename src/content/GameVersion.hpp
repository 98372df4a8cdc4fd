#pragma once
#include <string>
#include <vector>

namespace content {

// The game's version, written in every recording and sent with every best
// score: a replay is only proof to the build that plays the same way. Raise it
// with every change to how a run plays (content, behaviours, engine rules).
inline constexpr const char* kGameVersion = "1.1.0";

inline constexpr const char* kUISizeKey = "opciones.tamanoUI";  // percent: 100, 125 or 150

// The stored values a run reads when it starts and that change how it goes:
// the records, the interstitial cadence counter, the credits, the how-to-play
// card, the UI size (taps hit what it lays out). A recording keeps them; its
// replay starts from them.
inline std::vector<std::string> RunStoredKeys() {
    return {"maxScore_",        "maxSaved_", "tocaAnuncio_", "_inicioJuego", "_monedas", "opciones.comoJugarVisto",
            kUISizeKey};
}

}  // namespace content
