#pragma once
#include <span>
#include <string_view>

#include "platform/Behaviour.hpp"

// A trigger that sweeps the sea clear: what it touches dies or is removed, by the
// touched object's tag, one row of Tabla() each; live sharks, monkeys, boats,
// swimmers and the player pass through. The first catch sets the zone's own
// object to go 0.4 s later; it keeps catching until then, and a later catch sets
// the same again (the first removal due ends it). A zone that catches nothing is
// never removed by this behaviour: it lives as long as its carrier.
//
// Carriers (content/enemies/ClearingZoneContent): only what the player earns.
// The boat's explosion ("ExplosionLancha", four monkeys shot) carries a circle of
// radius 2.2 m about the blast, on a kinematic body so it meets walkers, bodies
// and triggers alike; the template "ZonaDestruccion" is the same circle on its own
// for any other earned blast. 2.2 m reaches the boat's own pineapples and what
// swims beside it, not the whole sea: the monster dies by it only when a boat
// blows up right next to it.
class DestruccionEnemigos : public engine::Behaviour {
public:
    struct Caso {
        std::string_view tag;
        int puntos;                   // added by the zone, before the call; 0: none
        std::string_view operacion;   // called by name on the touched object; empty: none
        bool retira;                  // the touched object is destroyed at the end of the frame
        std::string_view cuenta;      // counted in the run's tally when it applies; empty: none
    };
    static std::span<const Caso> Tabla();

    static constexpr float kCierre = 0.4f;  // seconds from a catch to the zone's removal

    void OnTriggerEnter(engine::Collider& other) override;
    // The tags OnTriggerEnter looks for: its table's.
    std::span<const std::string_view> TriggerTags() const;
};
