#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace Gravik {

// A designer-set span, both ends included, that yields one random value held until the owner asks
// for a new one. Only Min and Max are stored; the held value belongs to the running game.
template <typename T>
class Range {
public:
    T Min{};
    T Max{};

    Range() = default;
    explicit Range(T val) : Range(val, val) {}
    // Logs an error when min lies above max; the bounds are kept as given, so IsValid() is false.
    Range(T min, T max);

    // The held value, drawn in [Min, Max] on the first read.
    T Value() {
        if (!val) val = Draw();
        return *val;
    }
    // Sets Min, Max and the held value to `value`.
    void SetValue(T value) {
        Min = Max = value;
        val = value;
    }
    // Forgets the held value and holds a fresh draw.
    T NextValue() {
        val.reset();
        return Value();
    }

    bool IsValid() const { return Min <= Max; }
    bool ContainsValue(T value) const { return Min <= value && value <= Max; }
    bool IsInsideRange(const Range& range) const {
        return IsValid() && range.IsValid() && range.ContainsValue(Min) && range.ContainsValue(Max);
    }
    bool ContainsRange(const Range& range) const {
        return IsValid() && range.IsValid() && ContainsValue(range.Min) && ContainsValue(range.Max);
    }
    // "[Min - Max]".
    std::string ToString() const;

protected:
    const std::optional<T>& held() const { return val; }

private:
    T Draw() const;

    std::optional<T> val;
};

template <>
float Range<float>::Draw() const;
template <>
int32_t Range<int32_t>::Draw() const;

extern template class Range<float>;
extern template class Range<int32_t>;

}  // namespace Gravik
