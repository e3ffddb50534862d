/*
 * Draws a random float on first read and repeats it until NextValue or SetValue replaces it.
 * Writing Min or Max directly leaves a held value as it was.
 */
#include "core/FloatRange.h"

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/reflect/Reflect.h"

using namespace engine;

GRAVIK_REFLECT(FloatRange, "FloatRange") {
    type.Field("Min", &FloatRange::Min).Field("Max", &FloatRange::Max);
}

FloatRange::FloatRange(float min, float max) : Min(min), Max(max) {
    if (min > max) Log::Error("The min value cannot be greater than the max value");
}

float FloatRange::Value() {
    if (!val) val = Random::Range(Min, Max);
    return *val;
}

void FloatRange::SetValue(float value) {
    Min = Max = value;
    val = value;
}

float FloatRange::NextValue() {
    val.reset();
    return Value();
}

bool FloatRange::IsInsideRange(const FloatRange& range) const {
    // The bounds alone would not expose a reversed range: Min 5 and Max 2 both lie in 0 to 10, so
    // validity is tested first.
    return IsValid() && range.IsValid() && range.ContainsValue(Min) && range.ContainsValue(Max);
}

bool FloatRange::ContainsRange(const FloatRange& range) const {
    return IsValid() && range.IsValid() && ContainsValue(range.Min) && ContainsValue(range.Max);
}

std::string FloatRange::ToString() const {
    return Format("[{0} - {1}]", Min, Max);
}
