#include <cstdio>
#include <string>
#include <vector>

#include "engine/app/CommandLine.h"
#include "engine/app/Runtime.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    auto parsed = engine::ParseCommandLine(args);
    if (!parsed.ok()) {
        std::fprintf(stderr, "gravik: %s\n", parsed.error.c_str());
        return 2;
    }
    return engine::Run(parsed.options);
}
