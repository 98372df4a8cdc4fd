#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace leaderboard {

// The game's page served from a folder beside the service (one origin for both).
// The rule:
//  - only files inside the folder are served: a path with a ".." step, a NUL
//    or a backslash is refused, and so is any file a link leads outside it;
//  - "/" and a folder's path give its index.html; a dot-file is never served;
//  - each file goes with its type from a table (.wasm as application/wasm, which
//    the browser needs to compile it while it downloads); others as octet-stream.
class WebRoot {
public:
    explicit WebRoot(std::filesystem::path folder);
    bool valid() const { return !root_.empty(); }
    const std::filesystem::path& folder() const { return root_; }

    // The file a URL path names, or nothing (not there, or not the folder's to give).
    std::optional<std::filesystem::path> Resolve(const std::string& urlPath) const;
    static const char* ContentType(const std::filesystem::path& file);

private:
    std::filesystem::path root_;  // canonical; empty when the folder is not one
};

}  // namespace leaderboard
