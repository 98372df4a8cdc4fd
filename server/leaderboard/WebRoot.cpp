/*
 * Maps the path of a URL to a real file inside one folder, and a file to its content type. The
 * constructor fixes the folder's canonical path once; Resolve builds a candidate step by step,
 * follows its links and then checks that the result still lies under that folder. That check
 * compares two canonical paths, so root_ must stay canonical. A folder that cannot be used leaves
 * root_ empty, and Resolve then finds nothing.
 */
#include "leaderboard/WebRoot.hpp"

#include <algorithm>
#include <array>
#include <utility>

namespace leaderboard {

namespace fs = std::filesystem;

WebRoot::WebRoot(fs::path folder) {
    std::error_code ec;
    fs::path root = fs::canonical(folder, ec);
    if (!ec && fs::is_directory(root, ec)) root_ = std::move(root);
}

std::optional<fs::path> WebRoot::Resolve(const std::string& urlPath) const {
    if (root_.empty() || urlPath.empty() || urlPath.front() != '/') return std::nullopt;
    if (urlPath.find('\0') != std::string::npos || urlPath.find('\\') != std::string::npos) return std::nullopt;
    fs::path relative;
    std::size_t at = 1;
    while (at <= urlPath.size()) {
        // The last step has no slash after it, so npos is cut to the length. For "/" the one step
        // is empty, and the folder itself is looked up.
        const std::size_t end = std::min(urlPath.find('/', at), urlPath.size());
        const std::string step = urlPath.substr(at, end - at);
        at = end + 1;
        if (step.empty() || step == ".") continue;
        if (step == ".." || step.front() == '.') return std::nullopt;
        relative /= step;
    }
    std::error_code ec;
    fs::path file = fs::canonical(root_ / relative, ec);  // links followed: where it really is
    if (ec) return std::nullopt;
    if (fs::is_directory(file, ec)) file = fs::canonical(file / "index.html", ec);
    if (ec || !fs::is_regular_file(file, ec)) return std::nullopt;
    // Compared part by part, not as text: "web2" begins like "web" but is another folder.
    const auto [rootEnd, fileAt] = std::mismatch(root_.begin(), root_.end(), file.begin(), file.end());
    if (rootEnd != root_.end()) return std::nullopt;  // a link out of the folder
    return file;
}

const char* WebRoot::ContentType(const fs::path& file) {
    static constexpr std::array<std::pair<const char*, const char*>, 13> kTypes{{
        {".html", "text/html; charset=utf-8"},
        {".js", "text/javascript; charset=utf-8"},
        {".mjs", "text/javascript; charset=utf-8"},
        {".wasm", "application/wasm"},
        {".css", "text/css; charset=utf-8"},
        {".json", "application/json"},
        {".png", "image/png"},
        {".svg", "image/svg+xml"},
        {".ico", "image/x-icon"},
        {".ttf", "font/ttf"},
        {".data", "application/octet-stream"},
        {".txt", "text/plain; charset=utf-8"},
        {".webmanifest", "application/manifest+json"},
    }};
    // The match is by exact case: ".PNG" goes out as octet-stream.
    const std::string ext = file.extension().string();
    for (const auto& [suffix, type] : kTypes)
        if (ext == suffix) return type;
    return "application/octet-stream";
}

}  // namespace leaderboard
