/*
 * Looks a sound up by name in one constant table, runs its recipe on the first request and hands
 * back the same clip reference afterwards. SoundNames lists the names from that same table, so a
 * new row reaches both functions at once.
 */
#include "content/audio/Sounds.hpp"

#include <map>
#include <string>

#include "content/audio/Music.hpp"
#include "content/audio/SoundEffects.hpp"

namespace content {

namespace {

struct Recipe {
    std::string_view name;
    engine::AudioClipRef (*make)();
};

constexpr Recipe kRecipes[] = {
    {"click", effects::Click},         {"throw", effects::Throw},   {"splat", effects::Splat},
    {"pickup", effects::Pickup},       {"warning", effects::Warning}, {"pause", effects::PauseBlip},
    {"resume", effects::ResumeBlip},   {"hurt", effects::Hurt},     {"jump", effects::Jump},
    {"splash", effects::Splash},       {"music_title", music::Title}, {"music_run", music::Run},
    {"game_over", music::GameOver},
};

}  // namespace

engine::AudioClipRef Sound(std::string_view name) {
    // std::less<> lets find compare a string_view with the keys directly, so asking again for a
    // sound builds no std::string.
    static std::map<std::string, engine::AudioClipRef, std::less<>> made;
    if (auto it = made.find(name); it != made.end()) return it->second;
    for (const Recipe& r : kRecipes)
        if (r.name == name) return made[std::string(name)] = r.make();
    return nullptr;
}

const std::vector<std::string_view>& SoundNames() {
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> n;
        for (const Recipe& r : kRecipes) n.push_back(r.name);
        return n;
    }();
    return names;
}

}  // namespace content
