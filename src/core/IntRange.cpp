/*
 * Draws a random integer on first read and holds it until NextValue or SetValue replaces it. Draw
 * does the picking and treats the extremes of int32_t separately, since its upper bound must be
 * passed as one past Max.
 */
#include "core/IntRange.h"

#include <limits>

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/reflect/Reflect.h"

using namespace engine;

GRAVIK_REFLECT(IntRange, "IntRange") {
    type.Field("Min", &IntRange::Min).Field("Max", &IntRange::Max);
}

IntRange::IntRange(int32_t min, int32_t max) : Min(min), Max(max) {
    if (min > max) Log::Error("The min value cannot be greater than the max value");
}

int32_t IntRange::Draw() const {
    if (Min == Max) return Min;
    constexpr int32_t kTop = std::numeric_limits<int32_t>::max();
    constexpr int32_t kBottom = std::numeric_limits<int32_t>::min();
    // The integer Range leaves out its upper end, so bounds of 1 to 3 ask for Range(1, 4).
    if (Max != kTop) return Random::Range(Min, Max + 1);
    // Max + 1 would overflow: draw one lower and shift up, or take raw bits for the full span.
    if (Min != kBottom) return Random::Range(Min - 1, Max) + 1;
    return static_cast<int32_t>(Random::Shared().Engine()());
}

int32_t IntRange::Value() {
    if (!val) val = Draw();
    return *val;
}

void IntRange::SetValue(int32_t value) {
    Min = Max = value;
    val = value;
}

int32_t IntRange::NextValue() {
    val.reset();
    return Value();
}

bool IntRange::IsInsideRange(const IntRange& range) const {
    return IsValid() && range.IsValid() && range.ContainsValue(Min) && range.ContainsValue(Max);
}

bool IntRange::ContainsRange(const IntRange& range) const {
    return IsValid() && range.IsValid() && ContainsValue(range.Min) && ContainsValue(range.Max);
}

float IntRange::Avg() const {
    // A held value wins over the midpoint, so the result can change once Value has been called.
    if (val) return static_cast<float>(*val);
    // Summing as double avoids int32_t overflow and keeps halves: 2 and 5 give 3.5.
    return static_cast<float>((static_cast<double>(Min) + Max) / 2.0);
}

std::string IntRange::ToString() const {
    return Format("[{0} - {1}]", Min, Max);
}
