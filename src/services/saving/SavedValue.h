#pragma once
#include <cstdint>
#include <string>
#include <variant>

#include "engine/base/Quaternion.h"
#include "engine/base/Vector3.h"

namespace Gravik {

// A saved property's value with its run-time type: the closed set of kinds a snapshot may hold.
// Stored data names one of these kinds and nothing else, so a save file can never ask for a type.
using SavedValue = std::variant<bool, int32_t, float, std::string, engine::Vector3, engine::Quaternion>;

namespace saved_value {
// The kind's name as snapshots and log lines write it: "bool", "int", "float", "string", "Vector3",
// "Quaternion".
const char* KindName(const SavedValue& value);
template <typename T>
const char* KindName() {
    return KindName(SavedValue(T{}));
}
// The value as text for log lines.
std::string ToText(const SavedValue& value);
// Exact equality, component by component, no tolerance: a change of one float counts.
bool Same(const SavedValue& a, const SavedValue& b);
}  // namespace saved_value

}  // namespace Gravik
