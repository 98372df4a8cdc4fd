/*
 * Keeps integer counts in one flat list, where group and name together tell entries apart and a
 * plain count has an empty group. Writing goes through Slot, which adds what it doesn't find,
 * while reading goes through Lookup, which adds nothing, so asking for an unknown count gives 0
 * and leaves the report unchanged.
 */
#include "flow/RunTally.hpp"

#include "platform/Engine.hpp"

void RunTally::Declare(std::string_view name) { Slot({}, name); }
void RunTally::Declare(std::string_view group, std::string_view kind) { Slot(group, kind); }

void RunTally::Add(std::string_view name, int n) { Slot({}, name).value += n; }
void RunTally::Add(std::string_view group, std::string_view kind, int n) { Slot(group, kind).value += n; }

int RunTally::Get(std::string_view name) const {
    const Entry* e = Lookup({}, name);
    return e ? e->value : 0;
}

int RunTally::Get(std::string_view group, std::string_view kind) const {
    const Entry* e = Lookup(group, kind);
    return e ? e->value : 0;
}

// Two "kills" of a "shark" come out as {"kills": {"shark": 2}}. A plain count must not share its
// name with a group, since a number cannot be indexed by kind.
void RunTally::Report(nlohmann::ordered_json& line) const {
    for (const Entry& e : entries_) {
        if (e.group.empty())
            line[e.name] = e.value;
        else
            line[e.group][e.name] = e.value;
    }
}

void RunTally::SceneUnloaded() {
    for (Entry& e : entries_) e.value = 0;
}

RunTally::Entry& RunTally::Slot(std::string_view group, std::string_view name) {
    for (Entry& e : entries_)
        if (e.group == group && e.name == name) return e;
    // Use the returned reference at once: a later new entry may move the whole list.
    return entries_.emplace_back(Entry{std::string(group), std::string(name)});
}

const RunTally::Entry* RunTally::Lookup(std::string_view group, std::string_view name) const {
    for (const Entry& e : entries_)
        if (e.group == group && e.name == name) return &e;
    return nullptr;
}

RunTally* RunTally::De(engine::Engine& e) { return e.GetSubsystem<RunTally>(); }

RunTally& RunTally::Registrar(engine::Engine& e) {
    if (auto* t = De(e)) return *t;
    return e.AddSubsystem<RunTally>();
}

void RunTally::Contar(engine::Engine& e, std::string_view name, int n) {
    if (auto* t = De(e)) t->Add(name, n);
}

void RunTally::Contar(engine::Engine& e, std::string_view group, std::string_view kind, int n) {
    if (auto* t = De(e)) t->Add(group, kind, n);
}
