/*
 * Keeps one current resolver per thread; each scope saves the one it replaces and restores it, so
 * nested scopes must end in reverse order.
 */
#include "engine/reflect/ReferenceResolver.h"

namespace engine {
namespace {
thread_local IStringReferenceResolver* current = nullptr;
}

IStringReferenceResolver* CurrentStringReferenceResolver() {
    return current;
}

ScopedStringReferenceResolver::ScopedStringReferenceResolver(IStringReferenceResolver* resolver)
    : previous_(current) {
    current = resolver;
}

ScopedStringReferenceResolver::~ScopedStringReferenceResolver() {
    current = previous_;
}

}  // namespace engine
