/*
 * Finds the two font files in a fixed list of folders and keeps each opened size until the library
 * is destroyed, so callers borrow the fonts and must not close them.
 */
#include "platform/ui/FontLibrary.hpp"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include <SDL_ttf.h>

#include "platform/Log.hpp"

namespace engine {

static constexpr const char* kFaces[2] = {"DejaVuSans.ttf", "DejaVuSansMono.ttf"};
static constexpr const char* kFolders[] = {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/TTF",
                                           "/usr/local/share/fonts", "/usr/share/fonts/dejavu"};

FontLibrary::FontLibrary(Log& log) : log_(log) {
    ready_ = TTF_Init() == 0;
    if (!ready_) log_.Warn("Fonts: cannot start SDL_ttf ({}); texts are not drawn", TTF_GetError());
}

FontLibrary::~FontLibrary() {
    // Fonts have to be closed while SDL_ttf is still running, hence before TTF_Quit.
    for (auto& [key, font] : fonts_)
        if (font) TTF_CloseFont(font);
    if (ready_) TTF_Quit();
}

std::string FontLibrary::Locate(const std::string& fileName) {
    std::error_code ec;
    for (const char* folder : kFolders) {
        std::filesystem::path p = std::filesystem::path(folder) / fileName;
        // The error_code overload reports a missing or unreadable folder as false instead of
        // throwing, so the search goes on to the next one.
        if (std::filesystem::is_regular_file(p, ec)) return p.string();
    }
    return {};
}

TTF_Font* FontLibrary::Get(bool monospace, int pixelSize) {
    if (!ready_) return nullptr;
    // Clamped before the key is made, so sizes 0 and 1 share one entry.
    pixelSize = std::clamp(pixelSize, 1, 512);
    auto key = std::make_pair(monospace, pixelSize);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    const int face = monospace ? 1 : 0;
    if (paths_[face].empty()) paths_[face] = Locate(kFaces[face]);
    TTF_Font* font = paths_[face].empty() ? nullptr : TTF_OpenFont(paths_[face].c_str(), pixelSize);
    if (!font && !reported_[face]) {
        reported_[face] = true;
        log_.Info("Fonts: {} not found in /usr/share/fonts/truetype/dejavu (install fonts-dejavu-core); its texts are not drawn",
                  kFaces[face]);
    }
    // A null is stored too, so a failed face and size is not tried again every frame.
    fonts_[key] = font;
    return font;
}

}  // namespace engine
