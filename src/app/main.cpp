/*
 * Parses the command line and runs the program, turning a standard exception from building or
 * running it into a message and exit code 1.
 */
#include <exception>
#include <iostream>

#include "app/Options.hpp"
#include "app/Program.hpp"

int main(int argc, char** argv) {
    auto parsed = app::ParseOptions(argc, argv);
    if (!parsed.options) return parsed.exitCode;
    try {
        app::Program program(*parsed.options);
        return program.Run();
    } catch (const std::exception& e) {
        std::cerr << "lifeguard: " << e.what() << "\n";
        return 1;
    }
}
