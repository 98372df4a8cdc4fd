#include "content/enemies/SeaCreatureContent.hpp"

#include "content/enemies/EnemyEffectsContent.hpp"
#include "flow/RunTally.hpp"
#include "platform/Engine.hpp"

namespace content::enemies {

void RegisterSeaCreatureTemplates(engine::Engine& engine) {
    if (auto* tally = RunTally::De(engine)) {
        for (const char* kind : {"shark", "conch", "turtle"}) tally->Declare("kills", kind);
        tally->Declare("eggs_fired");
        tally->Declare("damage_taken");
    }
    RegisterEnemyEffectTemplates(engine);
}

}  // namespace content::enemies
