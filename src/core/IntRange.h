#pragma once
#include <cstdint>
#include <optional>
#include <string>

// A designer-set span of integers, Max included, that yields one random value held until the owner
// asks for a new one. Only Min and Max are stored; the held value belongs to the running game.
class IntRange {
public:
    int32_t Min = 0;
    int32_t Max = 0;

    IntRange() = default;
    explicit IntRange(int32_t val) : IntRange(val, val) {}
    // Logs an error when min lies above max; the bounds are kept as given, so IsValid() is false.
    IntRange(int32_t min, int32_t max);

    // The held value, drawn in [Min, Max] on the first read (Min without a draw when Min == Max).
    int32_t Value();
    void SetValue(int32_t value);
    int32_t NextValue();

    bool IsValid() const { return Min <= Max; }
    bool ContainsValue(int32_t value) const { return Min <= value && value <= Max; }
    bool IsInsideRange(const IntRange& range) const;
    bool ContainsRange(const IntRange& range) const;
    // The held value, or the midpoint of the bounds while none is held.
    float Avg() const;
    // "[Min - Max]".
    std::string ToString() const;

private:
    int32_t Draw() const;

    std::optional<int32_t> val;
};
