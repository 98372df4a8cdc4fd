/*
 * Writes and reads the recording's line format. Read takes bounded lines from the stream, splits
 * them into words and treats them by position: the magic line with the format number, then the
 * header lines that HeaderNames lists for that format, then body lines. HeaderLine and BodyLine
 * fill the recording and answer with a reason when a line is bad; the first reason ends the
 * reading with no recording returned. The text functions write the newest format, so a change to a
 * line's form has to be made in its writer and its reader together.
 */
#include "platform/input/InputRecording.hpp"

#include <algorithm>
#include <charconv>
#include <cctype>
#include <algorithm>
#include <cmath>
#include <fstream>
#include <string_view>

#include <fmt/format.h>

#include "platform/Engine.hpp"
#include "platform/DecimalNumber.hpp"
#include "platform/input/InputBindings.hpp"
#include "platform/input/KeyNames.hpp"

namespace engine {

namespace {

struct KindName {
    InputEvent::Kind kind;
    std::string_view name;
};
// Used in both directions: KindToName writes from it and BodyLine reads with it. A kind without an
// entry would be written as "?", which the reader refuses as an unknown event.
constexpr KindName kKinds[] = {
    {InputEvent::KeyDown, "key-down"},         {InputEvent::KeyUp, "key-up"},
    {InputEvent::PointerDown, "pointer-down"}, {InputEvent::PointerMove, "pointer-move"},
    {InputEvent::PointerUp, "pointer-up"},     {InputEvent::AxisH, "axis-h"},
    {InputEvent::AxisV, "axis-v"},             {InputEvent::Text, "text"},
    {InputEvent::Background, "background"},
};

std::string_view KindToName(InputEvent::Kind k) {
    for (auto& n : kKinds)
        if (n.kind == k) return n.name;
    return "?";
}

// The words are views into `line`, so they hold only until its text changes; Read uses them up
// before it fetches the next line. A carriage return counts as a blank, so files with Windows line
// ends read the same.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        std::size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
        if (j > i) out.push_back(line.substr(i, j - i));
        i = j;
    }
    return out;
}

// The whole word has to be the number: "12x" is refused, and so is a value too large for T.
// Floating-point values must also be finite, which keeps infinities and NaN out of positions, axes
// and frame times.
template <class T>
bool Number(std::string_view word, T& out) {
    if constexpr (std::is_floating_point_v<T>) {
        auto [end, ec] = engine::ParseDecimal(word.data(), word.data() + word.size(), out);
        return ec == std::errc() && end == word.data() + word.size() && std::isfinite(out);
    } else {
        auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
        return ec == std::errc() && end == word.data() + word.size();
    }
}

// How much input the frame being read holds, and may hold.
struct FrameInput {
    // Body frames start at 1, so 0 matches none of them and the first line read starts a fresh
    // count.
    long frame = 0;
    long events = 0;
    long allowed = InputRecording::kMaxEventsPerFrame;
};

// Reads one body line of a file in format `version` into `rec`; an empty string means it was good.
std::string BodyLine(const std::vector<std::string_view>& w, int version, InputRecording& rec, long& lastFrame,
                     FrameInput& input) {
    // Read as 64 bits, so nothing overflows on the way in; then bounded.
    const long long longest = InputRecording::kMaxSeconds * rec.fps;
    auto tooLong = [&](std::string_view what, long long n) {
        return fmt::format("{} {} is beyond the longest recording (one day: {} frames at {} fps)", what, n, longest,
                           rec.fps);
    };
    if (w[0] == "end") {
        long long frames = 0;
        // The end may lie beyond the last line, since a frame without input, or anything else to
        // note, writes nothing: a last event in frame 120 and "end 300" is good, "end 100" is not.
        if (w.size() != 2 || !Number(w[1], frames) || frames < lastFrame) return "a bad end line";
        if (frames > longest) return tooLong("end", frames);
        rec.frames = frames;
        rec.complete = true;
        return "";
    }
    long long wide = 0;
    if (w.size() < 2 || !Number(w[0], wide) || wide < 1) return "no frame number";
    // Kept out of older formats by hand, because the name is in kKinds whatever the version. The
    // other lines that came later test the version in their own branch, and in an older file fall
    // through to the unknown event below.
    if (w[1] == "background" && version < 6) return fmt::format("an unknown event '{}'", w[1]);
    if (wide > longest) return tooLong("frame", wide);
    // Fits even a 32-bit long: one day at the highest header rate, 1000 fps, is 86,400,000 frames.
    const long frame = static_cast<long>(wide);
    // Equal numbers are fine, as a frame can have many lines. This order also lets the checks for
    // repeats look at the last entry alone.
    if (frame < lastFrame) return "frames out of order";
    lastFrame = frame;
    if (frame != input.frame) input = {frame, 0, InputRecording::kMaxEventsPerFrame};
    // Follows the last line read, so a recording cut off before its end line still has a length,
    // with `complete` left false.
    rec.frames = frame;
    auto args = w.size() - 2;
    if (w[1] == "bindings" && version >= 3) {
        // Parsed here just to check it; the text itself is what the recording keeps.
        if (args != 1 || !DefaultBindings().WithText(w[2])) return "bad bindings";
        rec.bindingChanges.emplace_back(frame, std::string(w[2]));
        return "";
    }
    if (w[1] == "state" && version >= 6) {
        std::uint64_t digest = 0;
        // Sixteen hexadecimal digits fill 64 bits exactly, so they cannot overflow, and it is
        // enough to check that all of them were read.
        if (args != 1 || w[2].size() != 16 || std::from_chars(w[2].data(), w[2].data() + 16, digest, 16).ptr != w[2].data() + 16)
            return "a bad state line (16 hexadecimal digits)";
        if (!rec.states.empty() && rec.states.back().first == frame) return "two state lines on one frame";
        rec.states.emplace_back(frame, digest);
        return "";
    }
    if ((w[1] == "ad-show" || w[1] == "ad-close") && version >= 5) {
        if (args != 1 || !InputRecording::IsWord(w[2])) return "a bad advert line";
        rec.adverts.emplace_back(frame, fmt::format("{} {}", w[1], w[2]));
        return "";
    }
    if (w[1] == "ticket" && version >= 7) {
        std::uint64_t seed = 0;
        if (args != 1 || (w[2] != "none" && !Number(w[2], seed))) return "a bad ticket line";
        // The header is complete before the first body line, so `ticketAsked` is settled by now.
        if (!rec.ticketAsked) return "a ticket that the session did not ask for";
        // Zero means no ticket yet, as a real frame is at least 1. It is the frame that marks the
        // ticket, because an answer of "none" leaves the seed unset.
        if (rec.ticketFrame != 0) return "a second ticket line";
        rec.ticketFrame = frame;
        if (w[2] != "none") rec.ticketSeed = seed;
        return "";
    }
    // Raises the frame's event limit in proportion to its time: 0.5 s allows 60 * 0.5 = 30 times
    // the usual number. A short frame does not lower it. The line has to stand before the frame's
    // events, which are checked against the limit as they are read.
    if (w[1] == "dt") {
        float dt = 0;
        if (args != 1 || !Number(w[2], dt) || dt <= 0 || dt > 1) return "a bad frame time";
        rec.frameTimes.emplace_back(frame, dt);
        // A long frame (a hitch) gathers the input of its whole time.
        input.allowed = std::max<long>(input.allowed, std::lround(InputRecording::kMaxEventsPerFrame * 60.0 * dt));
        return "";
    }
    InputEvent e{};
    bool known = false;
    for (auto& n : kKinds)
        if (w[1] == n.name) e.kind = n.kind, known = true;
    if (!known) return fmt::format("an unknown event '{}'", w[1]);
    switch (e.kind) {
        case InputEvent::KeyDown:
        case InputEvent::KeyUp: {
            auto key = args == 1 ? KeyFromName(w[2]) : std::nullopt;
            if (!key) return "a bad key";
            e.key = *key;
            break;
        }
        case InputEvent::PointerDown:
        case InputEvent::PointerMove:
        case InputEvent::PointerUp: {
            // Format 1 had the one pointer only: the mouse's, 0.
            std::size_t at = 2;
            // `at` is where the position starts. "12 pointer-down 0 100 50" has the pointer's id
            // at word 2 and the position at 3 and 4; in format 1, "12 pointer-down 100 50" has it
            // at 2 and 3, and the pointer stays 0.
            if (version >= 2) {
                unsigned id = 0;
                if (args < 1 || !Number(w[at], id) || id >= kMaxPointers)
                    return fmt::format("a bad pointer (0 to {})", kMaxPointers - 1);
                e.pointer = static_cast<PointerId>(id);
                ++at;
            }
            // The word count is tested first, so both coordinates exist when they are read.
            if (w.size() != at + 2 || !Number(w[at], e.position.x) || !Number(w[at + 1], e.position.y))
                return "a bad position";
            break;
        }
        case InputEvent::AxisH:
        case InputEvent::AxisV:
            if (args != 1 || !Number(w[2], e.value) || e.value < -1 || e.value > 1) return "a bad axis value";
            break;
        case InputEvent::Text:
            // 0x10FFFF is the highest Unicode code point.
            if (args != 1 || !Number(w[2], e.codepoint) || e.codepoint > 0x10FFFF) return "a bad character";
            break;
        case InputEvent::Background:
            if (args != 0) return "a bad background line";
            break;
    }
    // Counts input events alone; the bindings, state, advert, ticket and dt lines have returned
    // before this.
    if (++input.events > input.allowed)
        return fmt::format("more input in frame {} than a player can give ({} events at most)", frame, input.allowed);
    rec.events.push_back({frame, e});
    return "";
}

// The next line of at most kMaxLineBytes into `line`, from a file of at most
// kMaxBytes (`left` counts down): false at the end, or with `error` set when a
// bound is passed (/dev/zero is one endless line).
bool NextLine(std::istream& in, std::string& line, std::size_t& left, std::string& error) {
    line.clear();
    // Read byte by byte from the buffer, so the limits apply before a byte is stored, however long
    // the line is. This bypasses the stream's own bookkeeping, hence the end flag set by hand
    // below.
    std::streambuf* buf = in.rdbuf();
    for (;;) {
        const int c = buf->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            in.setstate(std::ios::eofbit);
            // A last line without a newline still counts; the next call then finds the end with
            // nothing gathered.
            return !line.empty();
        }
        // Tested after the end of the file, so a file of exactly kMaxBytes passes. Newlines count
        // towards this total but not towards the length of a line.
        if (left == 0) {
            error = fmt::format("the recording is larger than {} MiB", InputRecording::kMaxBytes >> 20);
            return false;
        }
        --left;
        if (c == '\n') return true;
        if (line.size() >= InputRecording::kMaxLineBytes) {
            error = fmt::format("a line longer than {} KiB", InputRecording::kMaxLineBytes >> 10);
            return false;
        }
        line.push_back(static_cast<char>(c));
    }
}

}  // namespace

namespace {

// The header's lines after the magic one, in their order, for format `version`.
std::vector<std::string_view> HeaderNames(int version) {
    // The order is the file's order, since Read matches header lines by position. Format 4, for
    // example, gives seed, fps, scene, layout, bindings, ads; from 5 on, version comes before them
    // all. HeaderText has to write the same order.
    std::vector<std::string_view> names;
    if (version >= 5) names.push_back("version");
    names.insert(names.end(), {"seed", "fps", "scene"});
    if (version >= 2) names.push_back("layout");
    if (version >= 3) names.push_back("bindings");
    if (version >= 4) names.push_back("ads");
    if (version >= 5) names.push_back("stored");
    if (version >= 6) names.push_back("platform");
    if (version >= 7) names.push_back("ticket");
    return names;
}

// "maxScore_=900,tocaAnuncio_=3" (or nothing) into `out`; false when damaged.
bool StoredValues(std::string_view text, std::vector<std::pair<std::string, int>>& out) {
    // Takes one item per turn: "a=1,b=2" gives a and 1, then b and 2. Empty text is good and adds
    // nothing.
    while (!text.empty()) {
        const auto comma = text.find(',');
        const std::string_view item = text.substr(0, comma);
        const auto eq = item.find('=');
        int value = 0;
        if (eq == std::string_view::npos || !InputRecording::IsWord(item.substr(0, eq)) ||
            !Number(item.substr(eq + 1), value))
            return false;
        // A key given twice is refused, so no value silently wins over another.
        for (auto& [key, v] : out)
            if (key == item.substr(0, eq)) return false;
        out.emplace_back(std::string(item.substr(0, eq)), value);
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
        // Nothing after a comma means a trailing one, as in "a=1,", which may be a list cut short.
        if (text.empty()) return false;
    }
    return true;
}

std::string HeaderLine(std::string_view name, const std::vector<std::string_view>& w, InputRecording& rec) {
    // Most header lines are a name and one word. "stored" is the exception: with no values it
    // stands alone, so it makes its own check.
    const bool pair = w.size() == 2 && w[0] == name;
    if (name == "version") {
        if (!pair || !InputRecording::IsWord(w[1])) return "expected 'version' and the game's version";
        rec.version = std::string(w[1]);
    } else if (name == "seed") {
        if (!pair || !Number(w[1], rec.seed)) return "expected 'seed N'";
    } else if (name == "fps") {
        // At least 1, because SecondsAfter divides by it; the upper bound also limits how many
        // frames a day can hold.
        if (!pair || !Number(w[1], rec.fps) || rec.fps < 1 || rec.fps > 1000) return "expected 'fps N' (1 to 1000)";
    } else if (name == "scene") {
        if (!pair || !Number(w[1], rec.scene) || rec.scene < 0) return "expected 'scene N'";
    } else if (name == "layout") {
        if (!pair || (w[1] != "keyboard" && w[1] != "touch")) return "expected 'layout keyboard' or 'layout touch'";
        rec.touch = w[1] == "touch";
    } else if (name == "bindings") {
        if (!pair || !DefaultBindings().WithText(w[1])) return "expected 'bindings' and the keys of the game's actions";
        rec.bindings = std::string(w[1]);
    } else if (name == "ads") {
        if (!pair) return "expected 'ads' and the advertising setting";
        rec.ads = std::string(w[1]);
    } else if (name == "stored") {
        if (w[0] != name || w.size() > 2 || (w.size() == 2 && !StoredValues(w[1], rec.stored)))
            return "expected 'stored' and the stored values (key=N,key=N)";
        // Tells a run that had no stored values from a format before 5, which has no such line.
        rec.hasStored = true;
    } else if (name == "platform") {
        if (!pair || !RuntimePlatformNamed(w[1])) return "expected 'platform' and desktop, android or iphone";
        rec.platform = std::string(w[1]);
    } else if (name == "ticket") {
        if (!pair || (w[1] != "asked" && w[1] != "none")) return "expected 'ticket asked' or 'ticket none'";
        rec.ticketAsked = w[1] == "asked";
    }
    return "";
}

}  // namespace

std::optional<InputRecording> InputRecording::Read(std::istream& in, std::string& error) {
    InputRecording rec;
    std::string line;
    long number = 0;
    long lastFrame = 0;
    std::size_t headerLines = 0;  // the magic line, then HeaderNames
    int version = 0;
    std::vector<std::string_view> names;
    FrameInput input;
    std::size_t left = kMaxBytes;
    std::string tooLarge;
    // Usable wherever the function returns a recording, since it hands back nullopt after putting
    // the line's number before the reason.
    auto fail = [&](const std::string& why) {
        error = fmt::format("line {}: {}", number, why);
        return std::nullopt;
    };
    // A stream without a buffer skips the loop and is reported below as unreadable, because the
    // standard library marks it bad.
    while (in.rdbuf() && NextLine(in, line, left, tooLarge)) {
        ++number;
        auto w = Words(line);
        // Blank lines are skipped but counted, so the numbers in errors agree with an editor's.
        // They are also allowed after the end line.
        if (w.empty()) continue;
        if (rec.complete) return fail("text after the end line");
        if (headerLines == 0) {
            if (w.size() != 2 || w[0] != kMagic || !Number(w[1], version)) {
                error = "not a lifeguard input recording";
                return std::nullopt;
            }
            // Checked before anything else is read, because the format decides which header lines
            // and body lines are known.
            if (version < kOldestVersion || version > kVersion)
                return fail(fmt::format("recording format {}, but this build reads formats {} to {}", version,
                                        kOldestVersion, kVersion));
            names = HeaderNames(version);
            ++headerLines;
        } else if (headerLines <= names.size()) {
            // headerLines counts the magic line too, so with 1 read the next is names[0]. After
            // the last name it is names.size() + 1, and the body begins.
            if (auto why = HeaderLine(names[headerLines - 1], w, rec); !why.empty()) return fail(why);
            ++headerLines;
        } else if (auto why = BodyLine(w, version, rec, lastFrame, input); !why.empty()) {
            return fail(why);
        }
    }
    if (!tooLarge.empty()) {
        // The line that broke a limit never reached the count in the loop.
        ++number;
        return fail(tooLarge);
    }
    if (in.bad()) {
        error = "the file could not be read";
        return std::nullopt;
    }
    if (headerLines == 0) {
        error = "not a lifeguard input recording (empty)";
        return std::nullopt;
    }
    // A missing end line is no error, unlike a missing header line: the recording is returned with
    // `complete` false, for the caller to judge.
    if (headerLines <= names.size()) return fail("the header is incomplete");
    return rec;
}

std::optional<InputRecording> InputRecording::Load(const std::filesystem::path& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot open " + path.string();
        return std::nullopt;
    }
    auto rec = Read(in, error);
    if (!rec) error = path.string() + ": " + error;
    return rec;
}

std::string InputRecording::HeaderText(std::uint64_t seed, int fps, int scene, bool touch,
                                       const std::string& bindings, std::string_view ads, std::string_view version,
                                       const std::vector<std::pair<std::string, int>>& stored,
                                       std::string_view platform, bool ticketAsked) {
    // Joined with commas, for StoredValues to split: a = 1 and b = 2 become "a=1,b=2". With none,
    // the line is the bare word "stored", without a blank after it.
    std::string values;
    for (auto& [key, value] : stored) values += fmt::format("{}{}={}", values.empty() ? "" : ",", key, value);
    // The lines follow HeaderNames for kVersion. Values must be single words without blanks, as
    // HeaderLine refuses a third word.
    return fmt::format(
        "{} {}\nversion {}\nseed {}\nfps {}\nscene {}\nlayout {}\nbindings {}\nads {}\nstored{}{}\nplatform {}\nticket {}\n",
        kMagic,
        kVersion, version, seed, fps, scene, touch ? "touch" : "keyboard",
        bindings.empty() ? DefaultBindings().ToText() : bindings, ads, values.empty() ? "" : " ", values, platform,
        ticketAsked ? "asked" : "none");
}

std::string InputRecording::TicketLine(long frame, std::optional<std::uint64_t> seed) {
    return seed ? fmt::format("{} ticket {}\n", frame, *seed) : fmt::format("{} ticket none\n", frame);
}

// Adds the frames' own times where they have one and 1/fps for the rest. With 100 frames at 60
// fps, after frame 40 and with 0.5 s for frame 50, that is 0.5 + 59/60, about 1.48 s. A negative
// `frame` counts as 0, and one at or past the end gives 0.
double InputRecording::SecondsAfter(long frame) const {
    const long counted = std::max(0L, frames - std::max(0L, frame));
    double own = 0;
    long ownFrames = 0;
    for (auto& [f, dt] : frameTimes)
        if (f > frame && f <= frames) own += dt, ++ownFrames;
    return own + static_cast<double>(counted - ownFrames) / fps;
}

// Leaves out blanks, commas and equals signs, so a word can stand in a line or in the stored list
// without being split.
bool InputRecording::IsWord(std::string_view word) {
    if (word.empty() || word.size() > 64) return false;
    // The cast matters: isalnum is undefined for a negative char, which bytes above 127 can be.
    for (char c : word)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_' && c != '-') return false;
    return true;
}

// `what` must hold both words that BodyLine expects, "ad-show" or "ad-close" and then a name.
std::string InputRecording::AdvertLine(long frame, std::string_view what) { return fmt::format("{} {}\n", frame, what); }

std::string InputRecording::BindingsLine(long frame, const std::string& bindings) {
    return fmt::format("{} bindings {}\n", frame, bindings);
}

// Numbers are written with the fewest digits that still identify the value, so positions and axes
// are not rounded. Pointer lines carry the id, as formats from 2 on require.
std::string InputRecording::EventLine(long frame, const InputEvent& e) {
    switch (e.kind) {
        case InputEvent::KeyDown:
        case InputEvent::KeyUp: return fmt::format("{} {} {}\n", frame, KindToName(e.kind), KeyName(e.key));
        case InputEvent::PointerDown:
        case InputEvent::PointerMove:
        case InputEvent::PointerUp:
            return fmt::format("{} {} {} {} {}\n", frame, KindToName(e.kind), unsigned{e.pointer}, e.position.x,
                               e.position.y);
        case InputEvent::AxisH:
        case InputEvent::AxisV: return fmt::format("{} {} {}\n", frame, KindToName(e.kind), e.value);
        case InputEvent::Text: return fmt::format("{} {} {}\n", frame, KindToName(e.kind), e.codepoint);
        case InputEvent::Background: return fmt::format("{} {}\n", frame, KindToName(e.kind));
    }
    return "";
}

std::string InputRecording::FrameTimeLine(long frame, float dt) { return fmt::format("{} dt {}\n", frame, dt); }

std::string InputRecording::EndLine(long frames) { return fmt::format("end {}\n", frames); }

std::string InputRecording::StateLine(long frame, std::uint64_t digest) {
    // Padded to the 16 digits that the reader insists on: 255 becomes 00000000000000ff.
    return fmt::format("{} state {:016x}\n", frame, digest);
}

}  // namespace engine
