/*
 * Gathers clips from several sound sets into one list: first the shared sounds looked up by name,
 * then those made by the player, swimmer, ally, enemy and boss functions. Null clips are dropped
 * at the end, so callers can use each entry without a null check.
 */
#include "content/audio/SoundCatalog.hpp"

#include "content/allies/AllySounds.hpp"
#include "content/audio/Sounds.hpp"
#include "content/boss/BossSounds.hpp"
#include "content/enemies/BoatSounds.hpp"
#include "content/enemies/SeaCreatureSounds.hpp"
#include "content/play/PlayerSounds.hpp"
#include "content/play/SwimmerSounds.hpp"

namespace content {

std::vector<engine::AudioClipRef> SoundCatalog() {
    std::vector<engine::AudioClipRef> all;
    for (auto name : SoundNames()) all.push_back(Sound(name));
    // Taking a vector lets the same call accept a braced list of single clips or a function that
    // returns several.
    auto add = [&all](std::vector<engine::AudioClipRef> clips) { all.insert(all.end(), clips.begin(), clips.end()); };
    {
        using namespace play::sonidos;
        // The blocks keep the using directives apart: Campanilla exists in both play::sonidos and
        // allies::sonidos and would otherwise be ambiguous.
        add({Resurreccion(), Campanilla(), Atraido(), DolorFuerte(), EscudoArriba()});
    }
    {
        using namespace play::swimmer_sounds;
        add(VocesNino());
        add(VocesWilly());
        add({Ahogado()});
        add(Gritos());
    }
    {
        using namespace allies::sonidos;
        add({Ole(), Rotor(), Llamada(), Campanilla()});
    }
    {
        using namespace enemies::sonidos;
        add({GolpeGalapago(), LanzaHuevo(), HuevoEscudo(), Mordisco(), Estallido()});
    }
    {
        using namespace enemies::boat_sounds;
        add({Lanzamiento(), Rebote(), ExplosionLancha()});
        add(Chillidos());
    }
    {
        using namespace boss_sounds;
        add({LanzaBrazo(), LanzaHijo(), DamageCatulu(), DamageCria(), LanzaCria(), SeProtege()});
    }
    std::erase(all, nullptr);
    return all;
}

}  // namespace content
