// The command line of the game: the input is split at zero bytes into arguments.
#include <string>
#include <vector>

#include "FuzzContent.h"
#include "engine/app/CommandLine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args;
    std::string_view rest = AsText(data, size);
    while (!rest.empty()) {
        const size_t cut = rest.find('\0');
        args.emplace_back(rest.substr(0, cut));
        rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
    }
    engine::ParseCommandLine(args);
    return 0;
}
