/*
 * Registers the game's scenes, templates and run counters with the engine, and later gathers the
 * results of a run into one JSON line. The two halves meet through the engine: ReportRun looks up
 * the RunWatch added at registration, and reads it beside the GameManager's current values and the
 * stored records. Each source is checked for null, so an absent one leaves its fields out of the
 * line.
 */
#include "content/Content.hpp"

#include <cmath>

#include "allies/NinoEstadisticas.hpp"
#include "content/EffectViewerScene.hpp"
#include "content/PlayScene.hpp"
#include "content/RunWatch.hpp"
#include "content/TitleScene.hpp"
#include "content/boss/BossContent.hpp"
#include "content/side_scenes/EscaparateScene.hpp"
#include "content/services/AdContent.hpp"
#include "content/side_scenes/PrototipoScene.hpp"
#include "flow/Ajustes.hpp"
#include "flow/GameManager.hpp"
#include "flow/RunTally.hpp"
#include "platform/Engine.hpp"

namespace content {

void RegisterContent(engine::Engine& engine, bool smartphone, bool tryKeys) {
    RunTally::Registrar(engine);  // first: content declares its counts as it registers
    services::RegisterAdverts(engine, smartphone);
    Ajustes::Registrar(engine);
    RegisterTitleScene(engine);
    RegisterPlayScene(engine, smartphone);
    RegisterEffectViewerScene(engine);
    RegisterPrototipoScene(engine);
    boss::RegisterBossTemplates(engine, tryKeys);
    RegisterEscaparateScene(engine);
    // A second call keeps the RunWatch already in the engine, with the counts it holds.
    if (!engine.GetSubsystem<RunWatch>()) engine.AddSubsystem<RunWatch>();
}

void ReportRun(engine::Engine& engine, nlohmann::ordered_json& line) {
    GameManager* gm = GameManager::Instance();
    // With no GameManager the line stays untouched: the stored records and the swimmer counts are
    // skipped too.
    if (!gm) return;
    line["score"] = gm->score;
    line["saved"] = gm->saved;
    line["vida"] = gm->vida;
    line["salud"] = gm->salud;
    // Rounded to thousandths: 12.34567 becomes 12345.67, then 12346, and is written as 12.346.
    line["tiempoQueQueda"] = std::round(gm->tiempoQueQueda * 1000.0) / 1000.0;
    line["maxScore"] = engine.settings().GetInt("maxScore_", 0);
    line["maxSaved"] = engine.settings().GetInt("maxSaved_", 0);
    if (auto* watch = engine.GetSubsystem<RunWatch>()) {
        line["ended"] = watch->ended;
        line["lives_lost"] = watch->livesLost;
    }
    if (auto* stats = NinoEstadisticas::De(engine)) {
        line["swimmers_spawned"] = stats->aparecidos;
        line["swimmers_saved"] = stats->salvados;
        line["swimmers_drowned"] = stats->ahogados;
        line["swimmers_taken"] = stats->llevados;
    }
    if (auto* tally = RunTally::De(engine)) tally->Report(line);
}

}  // namespace content
