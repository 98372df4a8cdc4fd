#pragma once
#include <map>
#include <string>
#include <utility>

typedef struct _TTF_Font TTF_Font;

namespace engine {

class Log;

// The game's two faces, DejaVu Sans and DejaVu Sans Mono (Debian's
// fonts-dejavu-core), opened per pixel size on first use. A missing file is
// said once in the log and its texts are not drawn.
class FontLibrary {
public:
    explicit FontLibrary(Log& log);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    TTF_Font* Get(bool monospace, int pixelSize);   // null when the face is missing
    static std::string Locate(const std::string& fileName);   // empty when not found

private:
    Log& log_;
    bool ready_ = false;
    std::string paths_[2];
    bool reported_[2] = {false, false};
    std::map<std::pair<bool, int>, TTF_Font*> fonts_;
};

}  // namespace engine
