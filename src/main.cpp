/*
 * Checks the command line against the known edition names, applies the chosen edition and then
 * hands control to the engine, whose result becomes the exit code.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "engine/app/CommandLine.h"
#include "engine/app/Runtime.h"
#include "services/settings/GravikApplicationSettings.h"

using Gravik::GravikApplicationSettings;

int main(int argc, char** argv) {
    // Starting at argv + 1 leaves out the program name.
    std::vector<std::string> args(argv + 1, argv + argc);
    const auto editions = GravikApplicationSettings::EditionNames();
    auto parsed = engine::ParseCommandLine(args, editions);
    if (!parsed.ok()) {
        std::fprintf(stderr, "gravik: %s\n", parsed.error.c_str());
        return 2;
    }
    if (parsed.options.edition)
        GravikApplicationSettings::UseEdition(
            GravikApplicationSettings::ParseEdition(*parsed.options.edition));
    return engine::Run(parsed.options);
}
