/*
 * Turns the program's arguments into RunOptions and holds the matching usage text.
 * ParseCommandLine walks the arguments once from left to right; an option that takes a value
 * consumes the argument after it, and numbers go through ParseNumber. The first problem ends the
 * parse with a message in the result's error, and options read before it stay filled in. Nothing
 * is opened or looked up here, so file, folder and scene names are passed on as given.
 */
#include "engine/app/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace engine {
namespace {

// Accepts the text only if all of it is one decimal number that fits T and is at least `min`;
// otherwise `out` is left untouched. std::from_chars skips no spaces and takes no plus sign, and
// for an unsigned T no minus sign either.
template <typename T>
bool ParseNumber(const std::string& text, T min, T& out) {
    T value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check rejects trailing characters: "12abc" parses as 12 but stops at the 'a'. A
    // value too large for T, such as 4294967296 for uint32_t, is reported through ec.
    if (ec != std::errc() || end != text.data() + text.size() || value < min) return false;
    out = value;
    return true;
}

}  // namespace

// Written by hand, apart from the parser: an option added to ParseCommandLine has to be added here
// too, since the message for an unknown option sends the user to this list.
std::string CommandLineHelp() {
    return "usage: gravik [options]\n"
           "  --headless         run without a window or sound, on a virtual clock; only --input gives "
           "input\n"
           "  --frames N         stop after N frames\n"
           "  --seed N           seed the random generator (0 to 4294967295)\n"
           "  --scene NAME       start in the named scene instead of the first of the build list\n"
           "  --content DIR      the content folder (default: $GRAVIK_CONTENT_DIR, else ./content)\n"
           "  --data-dir DIR     the folder for saves and settings (default: $GRAVIK_DATA_DIR,\n"
           "                     else $XDG_DATA_HOME/gravik, else ~/.local/share/gravik)\n"
           "  --screenshot FILE  write the last frame as a PNG\n"
           "  --input FILE       play the input script in FILE (keys, buttons and actions by frame)\n"
           "  --edition NAME     run as the named edition of the game\n"
           "  --record-input FILE  write the run's input to FILE as an input script\n"
           "  --state-hash       at the end, print 'state-hash: ' and 16 hex digits over the game's state\n"
           "  --state-dump FILE  at the end, write the state the hash covers to FILE as JSON\n"
           "  --state-diff A B   name the first objects and fields in which two state dumps differ\n"
           "  --frame-stats      at the end, print frame time statistics (simulation and drawing apart)\n"
           "  --draw-every-frame headless: draw every frame (by default only a screenshot's is drawn)\n"
           "  --help             show this text\n"
           "  --version          show the version\n";
}

CommandLineResult ParseCommandLine(const std::vector<std::string>& args,
                                   std::span<const std::string> editions) {
    CommandLineResult result;
    RunOptions& o = result.options;
    // A repeated option overwrites its earlier value, so the last one wins. Combinations of
    // options are not checked against each other.
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the next argument as the current option's value and moves `i` onto it, so that the
        // loop's own increment goes on to the next option. On failure it sets the error and
        // returns null, and the caller must return at once. The pointer refers into `args`;
        // nothing is copied until the option is stored.
        auto value = [&](const char* what) -> const std::string* {
            // Anything starting with two dashes counts as the next option, so "--frames
            // --headless" reports a missing number. A single dash passes: "--frames -5" gets
            // through here and is refused by the minimum of 1 below.
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
                result.error = arg + " needs " + what;
                return nullptr;
            }
            return &args[++i];
        };
        if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--version") {
            o.version = true;
        } else if (arg == "--frames") {
            const std::string* v = value("a number of frames");
            if (!v) return result;
            int n = 0;
            if (!ParseNumber(*v, 1, n)) {
                result.error = "--frames needs a whole number of at least 1, not '" + *v + "'";
                return result;
            }
            o.frames = n;
        } else if (arg == "--seed") {
            const std::string* v = value("a number");
            if (!v) return result;
            uint32_t n = 0;
            // The type is spelled out because the literal 0 is an int and would conflict with
            // uint32_t when T is deduced.
            if (!ParseNumber<uint32_t>(*v, 0, n)) {
                result.error = "--seed needs a whole number from 0 to 4294967295, not '" + *v + "'";
                return result;
            }
            o.seed = n;
        } else if (arg == "--scene") {
            const std::string* v = value("a scene name");
            if (!v) return result;
            o.scene = *v;
        } else if (arg == "--content") {
            const std::string* v = value("a folder");
            if (!v) return result;
            o.contentDir = *v;
        } else if (arg == "--data-dir") {
            const std::string* v = value("a folder");
            if (!v) return result;
            o.dataDir = *v;
        } else if (arg == "--screenshot") {
            const std::string* v = value("a file name");
            if (!v) return result;
            o.screenshot = *v;
        } else if (arg == "--input") {
            const std::string* v = value("a file name");
            if (!v) return result;
            o.inputScript = *v;
        } else if (arg == "--record-input") {
            const std::string* v = value("a file name");
            if (!v) return result;
            o.recordInput = *v;
        } else if (arg == "--state-hash") {
            o.stateHash = true;
        } else if (arg == "--state-dump") {
            const std::string* v = value("a file name");
            if (!v) return result;
            o.stateDump = *v;
        } else if (arg == "--state-diff") {
            // Each call consumes one argument, so the order on the line decides which dump is
            // first. With only one name given, the second call reports the error.
            const std::string* a = value("two file names");
            if (!a) return result;
            const std::string* b = value("two file names");
            if (!b) return result;
            o.stateDiff = {*a, *b};
        } else if (arg == "--frame-stats") {
            o.frameStats = true;
        } else if (arg == "--draw-every-frame") {
            o.drawEveryFrame = true;
        } else if (arg == "--edition") {
            const std::string* v = value("an edition name");
            if (!v) return result;
            // An exact, case-sensitive match. With the default empty list every name is refused,
            // and the message says that the program has no editions.
            if (std::find(editions.begin(), editions.end(), *v) == editions.end()) {
                std::string known;
                // The separator is added only once `known` has text, so names "a" and "b" give "a,
                // b".
                for (const auto& name : editions) known += (known.empty() ? "" : ", ") + name;
                result.error = "unknown edition '" + *v + "' (" +
                               (known.empty() ? std::string("this program has no editions")
                                              : "the editions are " + known) +
                               ")";
                return result;
            }
            o.edition = *v;
        } else {
            // Stray words land here as well, since no positional arguments are accepted.
            result.error = "unknown option '" + arg + "' (--help lists the options)";
            return result;
        }
    }
    return result;
}

}  // namespace engine
