/*
 * Turns the command line into an Options value, or into an exit code when the program is to stop
 * at once. Options are bound by reference to the fields of one local Options, so parsing fills it
 * in place and what is not given keeps its default. The checks see the text before conversion and
 * return an error message, or an empty string to accept it. Rules between options depend on the
 * order in which they are declared.
 */
#include "app/Options.hpp"

#include <CLI/CLI.hpp>

#include "content/GameVersion.hpp"
#include "content/SceneGuide.hpp"
#include "platform/OptionChecks.hpp"
#include "platform/DecimalNumber.hpp"

#include <cctype>
#include <charconv>
#include <cmath>
#include <iostream>

namespace app {

namespace {

// Checks on the option's text, before CLI11 converts it: its own conversions
// take "nan", "1e300" and a "-1" seed (wrapped) without a word.
constexpr double kMaxSeconds = 86400;

// An empty path in Options means the option was not given, so an explicit "" would be ignored
// without a word.
std::string NotEmpty(const std::string& text) { return text.empty() ? "must not be empty" : ""; }

std::string Seconds(const std::string& text) {
    if (text.empty()) return "must not be empty";
    double v = 0;
    auto [end, ec] = engine::ParseDecimal(text.data(), text.data() + text.size(), v);
    // The number must use up the whole text: in "5s" it stops at the s.
    if (text.empty() || end != text.data() + text.size() || ec == std::errc::invalid_argument)
        return "'" + text + "' is not a number";
    // NaN passes both comparisons, hence isfinite. The upper bound also limits a headless run's
    // frame count: 86400 s at 1000 fps is 86,400,000 frames.
    if (ec != std::errc() || !std::isfinite(v) || v <= 0 || v > kMaxSeconds)
        return "must be more than 0 and at most 86400 (one day)";
    return "";
}

// Rewritten in plain decimal as well: CLI11 would read "010" as eight.
std::string Seed(std::string& text) {
    if (text.empty()) return "must not be empty";
    std::uint64_t v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars takes no minus sign for an unsigned type, so "-1" would be called "not a whole
    // number"; caught first, it gets the message that names the range.
    if (!text.empty() && text[0] == '-' && text.size() > 1 && std::isdigit(static_cast<unsigned char>(text[1])))
        return "must be a whole number from 0 to 18446744073709551615";
    if (text.empty() || end != text.data() + text.size() || ec == std::errc::invalid_argument)
        return "'" + text + "' is not a whole number";
    // Only overflow is left here, as with 18446744073709551616, one past the largest value.
    if (ec != std::errc()) return "must be a whole number from 0 to 18446744073709551615";
    text = std::to_string(v);
    return "";
}

// Given a bare function, transform takes its result as the new text. Wrapped in a Validator, the
// result is an error message and the text is changed through the reference.
CLI::Validator Checked(engine::OptionCheck check) { return CLI::Validator(std::move(check), ""); }

}  // namespace

ParseResult ParseOptions(int argc, char** argv) {
    Options o;
    CLI::App cli{"Lifeguard: save the swimmers, throw bananas at what threatens them.", "lifeguard"};
    cli.set_version_flag("--version", std::string("lifeguard ") + content::kGameVersion, "Print the game's version and exit");
    // This only bounds the number; Program::Run exits with 2 if no scene has that index.
    cli.add_option("--scene", o.scene, "Scene to start in, by build index: " + content::SceneGuideText())
        ->transform(Checked(engine::WholeNumber(0, 1000)));
    cli.add_option("--seed", o.seed, "Seed of the random generator, 0 to 2^64-1 (default: from the clock)")
        ->transform(Checked(Seed));
    cli.add_option("--data-dir", o.dataDir, "Folder for settings and the log (default: $XDG_DATA_HOME/lifeguard)")
        ->check(NotEmpty);
    cli.add_flag("--headless", o.headless, "No window and no sound device; print a JSON line at the end");
    cli.add_flag("--verbose", o.verbose,
                 "Print the game's diagnostic lines on the terminal as well (they always go to the log file)");
    // When not given, a headless run lasts 10 seconds and a windowed one has no time limit.
    cli.add_option("--seconds", o.seconds,
                   "Run this many seconds (at most 86400), then exit (headless: as fast as possible)")
        ->check(Seconds);
    cli.add_option("--fps", o.fps, "Frame rate of a headless run (default 60)")->transform(Checked(engine::WholeNumber(1, 1000)));
    cli.add_flag("--fullscreen", o.fullscreen, "Start in full screen (F11 switches)");
    auto* touch = cli.add_flag("--touch", o.touch, "Play with the on-screen joystick and buttons (the phone layout)");
    cli.add_flag("--touch-screen", o.touchScreen,
                 "The device's main pointer is a touch screen: the phone layout, unless a layout is stored in OPTIONS");
    auto* autoplay =
        cli.add_flag("--autoplay", o.autoplay, "A bot plays, through the keyboard as a player would")->excludes(touch);
    auto* tryKeys = cli.add_flag("--try-keys", o.tryKeys,
                 "Try the creatures out in play: Q hits the monster, W, E, R launch offspring and arms; L and D make "
                 "its offspring attack and take a hit (these clash with walking and facing)");
    cli.add_option("--screenshot", o.screenshot, "After the run, draw one frame to this PNG file (works headless)")
        ->check(NotEmpty);
    // A recording does not say whether the try-out keys were on, so it could not be played back the same.
    auto* record = cli.add_option("--record", o.record, "Write the run's input, seed, scene and fps to this file")
                       ->check(NotEmpty)
                       ->excludes(tryKeys);
    // get_option throws for a name not declared yet, so --seed, --scene and --fps must stay above
    // this, and the options that exclude --replay below it.
    cli.add_option("--replay", o.replay, "Play back a run written by --record (its seed, scene, fps and layout with it)")
        ->check(CLI::ExistingFile)
        ->excludes(record)
        ->excludes(cli.get_option("--seed"))
        ->excludes(cli.get_option("--scene"))
        ->excludes(cli.get_option("--fps"))
        ->excludes(touch)
        ->excludes(tryKeys)
        ->excludes(autoplay);  // the bot would add its own keys to the recorded ones
    cli.add_option("--ui-size", o.uiSize,
                   "The HUD's and menus' size in percent: 100, 125 or 150 (default: as stored in OPTIONS; a replay "
                   "takes its recording's)")
        ->check(CLI::IsMember({100, 125, 150}))
        ->excludes(cli.get_option("--replay"));
    // Program falls back to "complete" for a name it does not know, so a misspelt one has to be
    // stopped here; --platform likewise falls back to desktop.
    cli.add_option("--ads", o.ads,
                   "What adverts do: complete (run to the end, or the player closes them), skip, fail-init, "
                   "fail-load, fail-show (default complete; a replay takes its recording's)")
        ->check(CLI::IsMember({"complete", "skip", "fail-init", "fail-load", "fail-show"}))
        ->excludes(cli.get_option("--replay"));
    cli.add_option("--platform", o.platform,
                   "The device the game runs on, for its adverts: desktop, android or iphone (default desktop; a "
                   "replay takes its recording's)")
        ->check(CLI::IsMember({"desktop", "android", "iphone"}))
        ->excludes(cli.get_option("--replay"));
    // Program::Run reads elements 0 and 1 whenever the list is not empty, so exactly two values
    // are required.
    cli.add_option("--render-sound", o.renderSound, "Write one of the game's sounds (NAME FILE.wav) and exit")
        ->expected(2)
        ->type_name("NAME FILE");
    cli.add_option("--leaderboard-url", o.leaderboardUrl,
                   "Use the leaderboard service at this address (http://HOST:PORT) instead of the game's own")
        ->check([](const std::string& url) {
            const bool web = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
            if (!web || url.find_first_of(" \t\r\n") != std::string::npos)
                return std::string("the leaderboard address must start with http:// or https://");
            // The address goes to the log: a user or password in it would be written there.
            const std::size_t host = url.find("//") + 2;
            const std::string_view authority = std::string_view(url).substr(host, url.find_first_of("/?#", host) - host);
            if (authority.find('@') != std::string_view::npos)
                return std::string("the leaderboard address must not carry a user or password (USER:PASSWORD@); "
                                   "the game logs in with its device identifier");
            return std::string();
        });
    // CallForHelp and CallForVersion derive from ParseError, so they are caught first; otherwise
    // --help would end as a mistake with exit code 2.
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << cli.help();
        return {std::nullopt, 0};
    } catch (const CLI::CallForVersion& e) {
        std::cout << e.what() << "\n";
        return {std::nullopt, 0};
    } catch (const CLI::ParseError& e) {
        std::cerr << "lifeguard: " << e.what() << "\nRun 'lifeguard --help' for the options.\n";
        return {std::nullopt, 2};
    }
    return {o, 0};
}

}  // namespace app
