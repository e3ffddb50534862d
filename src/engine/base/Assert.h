#pragma once
#include <string_view>

// Programmer misuse: GRAVIK_ASSERT(condition, message) checks in every build and is true when the
// condition holds, so the caller writes its defined result right after it:
//
//   if (!GRAVIK_ASSERT(world, "SCENE: SceneObject::Create needs a World")) return nullptr;
//
// A failure goes to the assertion handler. The default handler logs an error line naming the
// place, then stops the program where assertions are on (GRAVIK_ASSERTS: dev and ci builds) and
// lets the caller go on with its fallback elsewhere.

namespace engine {

struct AssertFailure {
    std::string_view condition;
    std::string_view message;
    std::string_view file;
    int line = 0;
};

using AssertHandler = void (*)(const AssertFailure&);

// Replaces the handler and returns the previous one; nullptr restores the default.
AssertHandler SetAssertHandler(AssertHandler handler);
// Whether the default handler stops the program.
bool AssertionsStop();

namespace detail {
void AssertFailed(const char* condition, std::string_view message, const char* file, int line);
}  // namespace detail

}  // namespace engine

#define GRAVIK_ASSERT(condition, message) \
    (static_cast<bool>(condition)         \
         ? true                           \
         : (::engine::detail::AssertFailed(#condition, (message), __FILE__, __LINE__), false))
