/*
 * Lists indexing mistakes on the vector types. A row pairs a name and the message to expect with
 * an action that reports whether the fallback value came back.
 */
#include <gtest/gtest.h>

#include "MisuseTable.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"
#include "engine/base/Vector4.h"
#include "engine/base/VectorInt.h"

using namespace engine;

namespace {

// An index out of range reads the last component.
const Misuse kMisuses[] = {
    {"Vector2Index", "BASE: Vector2 index out of range", [] { return Vector2(1, 2)[2] == 2.0f; }},
    {"Vector3Index", "BASE: Vector3 index out of range", [] { return Vector3(1, 2, 3)[-1] == 3.0f; }},
    {"Vector4Index", "BASE: Vector4 index out of range", [] { return Vector4(1, 2, 3, 4)[4] == 4.0f; }},
    {"Vector2IntIndex", "BASE: Vector2Int index out of range", [] { return Vector2Int(1, 2)[5] == 2; }},
    {"Vector3IntIndex", "BASE: Vector3Int index out of range", [] { return Vector3Int(4, 5, 6)[-1] == 6; }},
};
// The rows include indices just past the end, further past it and -1, so both bounds are covered.
GRAVIK_MISUSE_TABLE(Base, ::testing::Test, kMisuses);

}  // namespace
