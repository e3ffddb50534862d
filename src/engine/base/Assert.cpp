/*
 * Routes a failed assertion to the one handler the whole program shares, which callers can swap at
 * run time. The default handler logs first, because the abort that may follow ends the process at
 * once.
 */
#include "engine/base/Assert.h"

#include <cstdlib>
#include <utility>

#include "engine/base/Format.h"
#include "engine/base/Log.h"

#ifndef GRAVIK_ASSERTS
#define GRAVIK_ASSERTS 0
#endif

namespace engine {
namespace {

void DefaultHandler(const AssertFailure& failure) {
    Log::Error(Format("{0} (assertion '{1}' failed at {2}:{3})", failure.message, failure.condition,
                      failure.file, failure.line));
    if (AssertionsStop()) std::abort();
}

// Held inside the function so that it is set on first use, even by an assertion that fails while
// other globals are still being constructed.
AssertHandler& Handler() {
    static AssertHandler handler = DefaultHandler;
    return handler;
}

}  // namespace

AssertHandler SetAssertHandler(AssertHandler handler) {
    AssertHandler previous = std::exchange(Handler(), handler ? handler : DefaultHandler);
    return previous;
}

bool AssertionsStop() {
    return GRAVIK_ASSERTS != 0;
}

namespace detail {

void AssertFailed(const char* condition, std::string_view message, const char* file, int line) {
    // A handler that asserts again must not recurse for ever.
    static bool inHandler = false;
    if (inHandler) return;
    // Clears the flag however the handler is left, also by an exception.
    struct Guard {
        Guard() { inHandler = true; }
        ~Guard() { inHandler = false; }
    } guard;
    Handler()({condition, message, file, line});
}

}  // namespace detail
}  // namespace engine
