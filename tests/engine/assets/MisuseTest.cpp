/*
 * Asks Resources for a type that no reflection block registers, through Load, TryLoad and LoadAll.
 * Each table row pairs a name and a message with a lambda that returns true when the call gives
 * null or an empty list.
 */
#include <gtest/gtest.h>

#include "EngineTest.h"
#include "MisuseTable.h"
#include "engine/assets/Resources.h"

using namespace engine;

namespace {

// A data asset type no registration names.
struct NeverRegistered : DataAsset {};

const Misuse kMisuses[] = {
    {"LoadAnUnregisteredType", "ASSETS: Resources asked for a type that is not registered",
     [] { return Resources::Load<NeverRegistered>("Data/Anything") == nullptr; }},
    {"TryLoadAnUnregisteredType", "ASSETS: Resources asked for a type that is not registered",
     [] { return Resources::TryLoad<NeverRegistered>("Data/Anything") == nullptr; }},
    {"LoadAllOfAnUnregisteredType", "ASSETS: Resources asked for a type that is not registered",
     [] { return Resources::LoadAll<NeverRegistered>("Data").empty(); }},
};
GRAVIK_MISUSE_TABLE(Resources, EngineTest, kMisuses);

}  // namespace
