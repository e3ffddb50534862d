#pragma once
#include <optional>
#include <string>

// A designer-set span of floats that yields one random value, held until the owner asks for a
// new one. Only Min and Max are stored; the held value belongs to the running game.
class FloatRange {
public:
    float Min = 0.0f;
    float Max = 0.0f;

    FloatRange() = default;
    explicit FloatRange(float val) : FloatRange(val, val) {}
    // Logs an error when min lies above max; the bounds are kept as given, so IsValid() is false.
    FloatRange(float min, float max);

    // The held value, drawn in [Min, Max] (both ends included) on the first read.
    float Value();
    // Sets Min, Max and the held value to `value`.
    void SetValue(float value);
    // Forgets the held value and holds a fresh draw.
    float NextValue();

    bool IsValid() const { return Min <= Max; }
    bool ContainsValue(float value) const { return Min <= value && value <= Max; }
    bool IsInsideRange(const FloatRange& range) const;
    bool ContainsRange(const FloatRange& range) const;
    // "[Min - Max]".
    std::string ToString() const;

private:
    std::optional<float> val;
};
