#pragma once
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace engine {

// The engine log: one line per message to standard error and to a file in the
// user's data folder. Tests capture the lines instead.
class Log {
public:
    void OpenFile(const std::filesystem::path& path);
    void SetEcho(bool toStderr) { echo_ = toStderr; }
    void Capture(bool on) { capture_ = on; }
    const std::vector<std::string>& captured() const { return captured_; }
    void ClearCaptured() { captured_.clear(); }
    bool Contains(std::string_view text) const;

    void Write(std::string_view line);
    template <class... A>
    void Info(fmt::format_string<A...> f, A&&... args) { Write(fmt::format(f, std::forward<A>(args)...)); }

private:
    std::ofstream file_;
    bool echo_ = true;
    bool capture_ = false;
    std::vector<std::string> captured_;
};

}  // namespace engine
