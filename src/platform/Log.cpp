/*
 * Sends each line to up to three places (memory, standard error, the file), each under its own
 * condition.
 */
#include "platform/Log.hpp"

#include <cstdio>

namespace engine {

void Log::OpenFile(const std::filesystem::path& path) {
    // Opening a stream that is already open fails, so close first.
    file_.close();
    file_.open(path, std::ios::app);
}

bool Log::Contains(std::string_view text) const {
    for (const auto& l : captured_)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

void Log::Write(std::string_view line) { Emit(line, verbose_); }

void Log::WriteWarning(std::string_view line) { Emit(line, true); }

void Log::Emit(std::string_view line, bool terminal) {
    if (capture_) captured_.emplace_back(line);
    // A view need not end in a null, so its length is passed.
    if (echo_ && terminal) std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    if (file_.is_open()) {
        file_ << line << '\n';
        file_.flush();
    }
}

}  // namespace engine
