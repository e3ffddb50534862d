#include "core/collections/Range.h"

#include <limits>

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"

using namespace engine;

namespace Gravik {

template <typename T>
Range<T>::Range(T min, T max) : Min(min), Max(max) {
    if (min > max) Log::Error("The min value cannot be greater than the max value");
}

template <typename T>
std::string Range<T>::ToString() const {
    return Format("[{0} - {1}]", Min, Max);
}

template <>
float Range<float>::Draw() const {
    return Random::Range(Min, Max);
}

// Min without a draw when the span is one value; Max + 1 would overflow at the top of the type.
template <>
int32_t Range<int32_t>::Draw() const {
    if (Min == Max) return Min;
    constexpr int32_t kTop = std::numeric_limits<int32_t>::max();
    constexpr int32_t kBottom = std::numeric_limits<int32_t>::min();
    if (Max != kTop) return Random::Range(Min, Max + 1);
    // Draw one lower and shift up, or take raw bits for the full span.
    if (Min != kBottom) return Random::Range(Min - 1, Max) + 1;
    return static_cast<int32_t>(Random::Shared().Engine()());
}

template class Range<float>;
template class Range<int32_t>;

}  // namespace Gravik
