#include <exception>
#include <iostream>

#include "app/Options.hpp"
#include "app/Program.hpp"

int main(int argc, char** argv) {
    auto parsed = app::ParseOptions(argc, argv);
    if (!parsed.options) return parsed.exitCode;
    // Not a local of main: in a browser the frames go on after main has been left
    // (MainLoopWeb.cpp), and leaving it runs the destructors of what main holds.
    app::Program* program = nullptr;
    int code = 1;
    try {
        program = new app::Program(*parsed.options);
        code = program->Run();
    } catch (const std::exception& e) {
        std::cerr << "lifeguard: " << e.what() << "\n";
    }
    delete program;
    return code;
}
