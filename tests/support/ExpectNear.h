/*
 * Compares vectors and colours one component at a time within an absolute tolerance.
 */
#pragma once
#include <gtest/gtest.h>

#include "engine/base/Color.h"
#include "engine/base/Vector3.h"

// Component-wise closeness of vectors and colours, printing both values on a mismatch.
inline void ExpectNear(const engine::Vector3& actual, const engine::Vector3& expected,
                       float tolerance = 1e-4f) {
    // EXPECT rather than ASSERT, so a mismatch in x does not hide one in y or z.
    EXPECT_NEAR(actual.x, expected.x, tolerance) << actual << " vs " << expected;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << actual << " vs " << expected;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << actual << " vs " << expected;
}

// Alpha counts too, and the default tolerance is ten times tighter than for vectors.
inline void ExpectNear(const engine::Color& actual, const engine::Color& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.r, expected.r, tolerance) << actual << " vs " << expected;
    EXPECT_NEAR(actual.g, expected.g, tolerance) << actual << " vs " << expected;
    EXPECT_NEAR(actual.b, expected.b, tolerance) << actual << " vs " << expected;
    EXPECT_NEAR(actual.a, expected.a, tolerance) << actual << " vs " << expected;
}
