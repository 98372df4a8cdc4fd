#include "app/Options.hpp"

#include <CLI/CLI.hpp>

#include <iostream>

namespace app {

ParseResult ParseOptions(int argc, char** argv) {
    Options o;
    CLI::App cli{"Lifeguard: save the swimmers, throw bananas at what threatens them.", "lifeguard"};
    cli.add_option("--scene", o.scene, "Scene to start in, by build index (0 title, 1 play, 2 effect viewer, 3 wall-bounce prototype, 4 character showcase: A for a new colour and a turn)")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--seed", o.seed, "Seed of the random generator (default: from the clock)");
    cli.add_option("--data-dir", o.dataDir, "Folder for settings and the log (default: $XDG_DATA_HOME/lifeguard)");
    cli.add_flag("--headless", o.headless, "No window and no sound device; print a JSON line at the end");
    cli.add_option("--seconds", o.seconds, "Run this many seconds, then exit (headless: as fast as possible)")
        ->check(CLI::PositiveNumber);
    cli.add_option("--fps", o.fps, "Frame rate of a headless run (default 60)")->check(CLI::Range(1, 1000));
    cli.add_flag("--fullscreen", o.fullscreen, "Start in full screen (F11 switches)");
    auto* touch = cli.add_flag("--touch", o.touch, "Play with the on-screen joystick and buttons (the phone layout)");
    auto* autoplay =
        cli.add_flag("--autoplay", o.autoplay, "A bot plays, through the keyboard as a player would")->excludes(touch);
    auto* tryKeys = cli.add_flag("--try-keys", o.tryKeys,
                 "Try the creatures out in play: Q hits the monster, W, E, R launch offspring and arms; L and D make "
                 "its offspring attack and take a hit (these clash with walking and facing)");
    cli.add_option("--screenshot", o.screenshot, "After the run, draw one frame to this PNG file (works headless)");
    // A recording does not say whether the try-out keys were on, so it could not be played back the same.
    auto* record = cli.add_option("--record", o.record, "Write the run's input, seed, scene and fps to this file")
                       ->excludes(tryKeys);
    cli.add_option("--replay", o.replay, "Play back a run written by --record (its seed, scene, fps and layout with it)")
        ->check(CLI::ExistingFile)
        ->excludes(record)
        ->excludes(cli.get_option("--seed"))
        ->excludes(cli.get_option("--scene"))
        ->excludes(cli.get_option("--fps"))
        ->excludes(touch)
        ->excludes(tryKeys)
        ->excludes(autoplay);  // the bot would add its own keys to the recorded ones
    cli.add_option("--render-sound", o.renderSound, "Write one of the game's sounds (NAME FILE.wav) and exit")
        ->expected(2)
        ->type_name("NAME FILE");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << cli.help();
        return {std::nullopt, 0};
    } catch (const CLI::ParseError& e) {
        std::cerr << "lifeguard: " << e.what() << "\nRun 'lifeguard --help' for the options.\n";
        return {std::nullopt, 2};
    }
    return {o, 0};
}

}  // namespace app
