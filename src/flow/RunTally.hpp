#pragma once
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Subsystem.hpp"

namespace engine {
class Engine;
}

// What a run did, counted for reports (the headless run's line, soak runs):
// plain counts ("eggs_fired") and counts per kind ("kills" of a "shark").
// Game logic never reads it. Content declares its entries when it registers,
// so every line shows them, zeros included, always in the same order.
class RunTally : public engine::Subsystem {
public:
    void Declare(std::string_view name);
    void Declare(std::string_view group, std::string_view kind);

    // Counting an entry nobody declared adds it at the end.
    void Add(std::string_view name, int n = 1);
    void Add(std::string_view group, std::string_view kind, int n = 1);

    int Get(std::string_view name) const;
    int Get(std::string_view group, std::string_view kind) const;

    // Writes every entry into the line: a plain count as a number, a group as
    // an object of its kinds.
    void Report(nlohmann::ordered_json& line) const;

    // The counts belong to the scene that is loaded; the declarations stay.
    void SceneUnloaded() override;

    // The tally of this engine, if the program keeps one.
    static RunTally* De(engine::Engine& e);
    // Adds a tally to an engine that has none yet (call while no frame runs).
    static RunTally& Registrar(engine::Engine& e);
    // Counts on the engine's tally, if it keeps one.
    static void Contar(engine::Engine& e, std::string_view name, int n = 1);
    static void Contar(engine::Engine& e, std::string_view group, std::string_view kind, int n = 1);

private:
    struct Entry {
        std::string group;  // empty for a plain count
        std::string name;
        int value = 0;
    };
    Entry& Slot(std::string_view group, std::string_view name);
    const Entry* Lookup(std::string_view group, std::string_view name) const;

    std::vector<Entry> entries_;
};
