#pragma once
#include <cstdint>
#include <filesystem>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/input/Input.hpp"

namespace engine {

// A run's input as the recorder writes it and a replay reads it back. A text file:
//
//   lifeguard-input 6        the format and its version
//   version 1.0.0            the game that played it (its play differs from version to version)
//   seed 12345               what the run started from
//   fps 60
//   scene 0
//   layout keyboard          or `layout touch`: the phone layout's joystick and buttons
//   bindings left=Left,A;... the keys of the game's actions (InputBindings' text)
//   ads complete             what the advertising service reported (--ads)
//   stored maxScore_=900,tocaAnuncio_=3   stored values the run read at its start
//   platform iphone          the device it ran on (desktop, android, iphone): adverts differ
//   ticket asked             or `ticket none`: whether the session asked the leaderboard for a run ticket
//   42 key-down Z            then, by frame (the first frame is 1), what Input took in
//   42 pointer-down 1 640 360    pointer 1 (a finger; 0 is the mouse) at x 640, y 360
//   57 dt 0.02               a frame whose time was not 1/fps
//   80 bindings left=J,A;... the player rebound keys: new ones from this frame on
//   90 ad-show gameover      an advert went up on this frame (its placement)
//   390 ad-close COMPLETED   and came down (COMPLETED or SKIPPED); a replay checks both
//   400 background           the page went out of sight (a running run pauses)
//   95 ticket 8812...        the run ticket came, with its seed (`95 ticket none`: it was refused);
//                            at most one such line, and only after `ticket asked`
//   420 state 9c0f3e2a7b51d604   a digest of what decides the run (positions, counters,
//                            the generator's state) at the end of this frame, once a
//                            second: a replay that drifts says from which second on
//   3600 ...
//   end 3600                 how many frames the run lasted
//
// Older formats are still read. Format 6 has no ticket lines (its sessions
// asked for none). Format 5 has no platform line (desktop),
// no background events and no state lines. Format 4 has no version, no stored values and
// no advert lines: its runs read the device's store as it was. Format 3 has no ads line: its adverts ran to
// their end (complete). Format 2 has no bindings line either: its runs were
// played with the default keys. Format 1, from before there were several
// pointers, has no layout line either (keyboard), and its pointer lines have no
// id (`42 pointer-down 640 360`) and are pointer 0. Reals are written in their
// shortest exact form, so a replay feeds the very same values.
//
// A recording lasts at most one day of play: frame numbers and the end count
// go up to kMaxSeconds times its fps (5,184,000 at 60 fps); larger ones are
// refused, as a damaged file is. So is a frame with more input than a person
// can make in it: kMaxEventsPerFrame events (keys, pointers, axes, text), or
// that many per 1/60 s of a longer frame (a frame time line comes first), and
// a file over kMaxBytes (the verifier's cap) or with a line over kMaxLineBytes,
// which are not read on to their end.
struct InputRecording {
    static constexpr long kMaxSeconds = 86400;
    static constexpr int kMaxEventsPerFrame = 64;  // no keyboard, pad or ten fingers reach it
    static constexpr std::size_t kMaxBytes = 32u << 20;
    static constexpr std::size_t kMaxLineBytes = 64u << 10;
    static constexpr const char* kMagic = "lifeguard-input";
    static constexpr int kVersion = 7;
    static constexpr int kOldestVersion = 1;  // the oldest format still read

    struct Entry {
        long frame;
        InputEvent event;
    };

    std::uint64_t seed = 0;
    int fps = 60;
    int scene = 0;
    bool touch = false;     // played in the phone layout
    std::string bindings;   // the action keys played with, as InputBindings' text; empty: the defaults
    std::string ads = "complete";  // the advertising service's setting (--ads), one word
    std::string version;    // the game's version (format 5 on); empty before
    std::vector<std::pair<std::string, int>> stored;  // stored values read at the start (format 5 on)
    bool hasStored = false;  // a format-5 recording: its stored values replace the device's
    std::string platform = "desktop";  // RuntimePlatformName (format 6 on)
    std::vector<Entry> events;                       // in frame order
    std::vector<std::pair<long, float>> frameTimes;  // frames whose time was not 1/fps
    std::vector<std::pair<long, std::string>> bindingChanges;  // keys rebound during the run, by frame
    std::vector<std::pair<long, std::string>> adverts;  // "show PLACEMENT" / "close HOW", by frame
    bool ticketAsked = false;  // format 7 on: the session asked for a run ticket
    long ticketFrame = 0;      // the frame its answer came on (0: none came)
    std::optional<std::uint64_t> ticketSeed;  // the ticket's seed; none when it was refused
    std::vector<std::pair<long, std::uint64_t>> states;  // the run's digest once a second, by frame (format 6 on)
    long frames = 0;        // length of the run; the last frame seen when the end line is missing
    bool complete = false;  // the end line was there (a run that crashed has none)

    // The time the frames after `frame` lasted, in seconds, as a replay counts it
    // (the frames at 1/fps and those with a dt line of their own).
    double SecondsAfter(long frame) const;

    // Null, with `error` naming the line at fault, for a file that is not a
    // recording of this format or is damaged.
    static std::optional<InputRecording> Read(std::istream& in, std::string& error);
    static std::optional<InputRecording> Load(const std::filesystem::path& path, std::string& error);

    // The lines the recorder writes.
    static std::string HeaderText(std::uint64_t seed, int fps, int scene, bool touch = false,
                                  const std::string& bindings = {}, std::string_view ads = "complete",
                                  std::string_view version = kUnversioned,
                                  const std::vector<std::pair<std::string, int>>& stored = {},
                                  std::string_view platform = "desktop",
                                  bool ticketAsked = false);
    static constexpr const char* kUnversioned = "unversioned";  // written by code that names no game version
    static std::string EventLine(long frame, const InputEvent& e);
    static std::string FrameTimeLine(long frame, float dt);
    static std::string BindingsLine(long frame, const std::string& bindings);
    static std::string AdvertLine(long frame, std::string_view what);  // "ad-show X" or "ad-close Y"
    static std::string EndLine(long frames);
    static std::string TicketLine(long frame, std::optional<std::uint64_t> seed);  // none: refused
    static std::string StateLine(long frame, std::uint64_t digest);
    // A stored key's name and a version are one word of letters, digits, '.', '_' or '-'.
    static bool IsWord(std::string_view word);
};

}  // namespace engine
