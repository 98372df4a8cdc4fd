/*
 * Holds one table of the build's scenes and joins its rows into a line of text.
 */
#include "content/SceneGuide.hpp"

#include "content/EffectViewerScene.hpp"
#include "content/side_scenes/EscaparateScene.hpp"
#include "content/side_scenes/PrototipoScene.hpp"

namespace content {

const std::vector<SceneGuideEntry>& SceneGuide() {
    // Built on the first call and kept, so the returned reference stays valid for later callers.
    static const std::vector<SceneGuideEntry> guide{
        {0, "Titulo", "title"},
        {1, "Juego", "run"},
        {kEffectViewerSceneIndex, kEffectViewerSceneName, "effect viewer: left and right arrows"},
        {kPrototipoSceneIndex, kPrototipoSceneName, "wall-bounce prototype: arrow keys"},
        {kEscaparateSceneIndex, kEscaparateSceneName, "character showcase: A for a new colour and a turn"},
    };
    return guide;
}

std::string SceneGuideText() {
    std::string out;
    // The separator goes before an entry and only when text exists, so neither end gets a comma.
    for (const SceneGuideEntry& s : SceneGuide())
        out += (out.empty() ? "" : ", ") + std::to_string(s.index) + " " + s.about + " (" + s.name + ")";
    return out;
}

}  // namespace content
