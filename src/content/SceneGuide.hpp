#pragma once
#include <string>
#include <vector>

namespace content {

// The scenes of the build as a player reads them, for --help: index, name, and
// what is there.
struct SceneGuideEntry {
    int index;
    const char* name;
    const char* about;
};
const std::vector<SceneGuideEntry>& SceneGuide();

// "0 title (Titulo), 1 run (Juego), ..."
std::string SceneGuideText();

}  // namespace content
