#pragma once
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace engine {

// The engine log: one line per message to a file in the user's data folder.
// Warnings (what the player should know: a store that cannot save, no sound
// device) also go to standard error; the rest (the game's diagnostic lines) go
// there too only when verbose. Tests capture the lines instead.
class Log {
public:
    void OpenFile(const std::filesystem::path& path);
    void SetEcho(bool toStderr) { echo_ = toStderr; }    // off: nothing on the terminal
    void SetVerbose(bool on) { verbose_ = on; }          // every line on the terminal too
    void Capture(bool on) { capture_ = on; }
    const std::vector<std::string>& captured() const { return captured_; }
    void ClearCaptured() { captured_.clear(); }
    bool Contains(std::string_view text) const;

    void Write(std::string_view line);          // a diagnostic line
    void WriteWarning(std::string_view line);   // a line for the player too
    template <class... A>
    void Info(fmt::format_string<A...> f, A&&... args) { Write(fmt::format(f, std::forward<A>(args)...)); }
    template <class... A>
    void Warn(fmt::format_string<A...> f, A&&... args) { WriteWarning(fmt::format(f, std::forward<A>(args)...)); }

private:
    std::ofstream file_;
    void Emit(std::string_view line, bool terminal);
    bool echo_ = true;
    bool verbose_ = false;
    bool capture_ = false;
    std::vector<std::string> captured_;
};

}  // namespace engine
