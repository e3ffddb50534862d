/*
 * Adds one type to the registry, then misuses it in two ways. One table row gives that type a
 * second name, the other gives its name to a second type. Each row's lambda makes the mistake and
 * returns whether lookups still show the first registration.
 */
#include <gtest/gtest.h>

#include <typeindex>

#include "MisuseTable.h"
#include "engine/reflect/TypeInfo.h"

using namespace engine;

namespace {

struct Registered {};
// Must have no entry of its own, so that the second row clashes on the name alone.
struct Unnamed {};

// Registrations run from static initialisers; a second one is a programming error, and the first
// stands.
[[maybe_unused]] const bool registered = [] {
    TypeRegistry::Add("Test.Registered", typeid(Registered), TypeInfo::Kind::Class);
    return true;
}();

const Misuse kMisuses[] = {
    {"SameTypeTwice", "REFLECT: a type is registered twice",
     [] {
         TypeRegistry::Add("Test.RegisteredAgain", typeid(Registered), TypeInfo::Kind::Class);
         return TypeRegistry::Find<Registered>()->Name() == "Test.Registered" &&
                !TypeRegistry::Find("Test.RegisteredAgain");
     }},
    {"TwoTypesOneName", "REFLECT: two types are registered under one name",
     [] {
         TypeRegistry::Add("Test.Registered", typeid(Unnamed), TypeInfo::Kind::Class);
         return TypeRegistry::Find("Test.Registered") == TypeRegistry::Find<Registered>() &&
                !TypeRegistry::Find<Unnamed>();
     }},
};
GRAVIK_MISUSE_TABLE(Reflect, ::testing::Test, kMisuses);

}  // namespace
