/*
 * Samples the game manager on each Draw once a run has started, and folds the sample into running
 * extremes and a sum of lives lost.
 */
#include "content/RunWatch.hpp"

#include <algorithm>

#include "flow/GameManager.hpp"
#include "platform/GameObject.hpp"

namespace content {

void RunWatch::Draw() {
    GameManager* gm = GameManager::Instance();
    if (!gm || !gm->started()) return;
    // The first sample replaces the header's defaults, since a default minimum of 0 would hide a
    // higher true one.
    if (!seen_) {
        seen_ = true;
        lastVida_ = gm->vida;
        lowestScore = gm->score;
        lowestSaved = gm->saved;
        lowestVida = highestVida = gm->vida;
        lowestSalud = highestSalud = gm->salud;
    }
    // Gains are ignored: lives going 3, 2, 3, 1 add 1 and 2.
    if (gm->vida < lastVida_) livesLost += lastVida_ - gm->vida;
    lastVida_ = gm->vida;
    lowestScore = std::min(lowestScore, gm->score);
    lowestSaved = std::min(lowestSaved, gm->saved);
    lowestVida = std::min(lowestVida, gm->vida);
    highestVida = std::max(highestVida, gm->vida);
    lowestSalud = std::min(lowestSalud, gm->salud);
    highestSalud = std::max(highestSalud, gm->salud);
    if (auto* panel = gm->panelGameOver.get(); panel && panel->activeInHierarchy()) ended = true;
}

}  // namespace content
