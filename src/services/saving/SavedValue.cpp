/*
 * Names, prints and compares the values a snapshot can hold, each time by the variant's active
 * alternative. KindName uses its index to look up a table, ToText visits it, and Same checks that
 * both sides hold the same one before it looks at the contents.
 */
#include "services/saving/SavedValue.h"

#include "engine/base/Format.h"

namespace Gravik {

namespace saved_value {

const char* KindName(const SavedValue& value) {
    // The order must match the alternatives of SavedValue: index 3 is std::string and gives
    // "string". A kind added to the variant needs its name at the same position here.
    static constexpr const char* kNames[] = {"bool", "int", "float", "string", "Vector3", "Quaternion"};
    return kNames[value.index()];
}

std::string ToText(const SavedValue& value) {
    struct Visitor {
        std::string operator()(bool v) const { return v ? "True" : "False"; }
        std::string operator()(int32_t v) const { return std::to_string(v); }
        std::string operator()(float v) const { return engine::Format("{0}", v); }
        std::string operator()(const std::string& v) const { return v; }
        std::string operator()(const engine::Vector3& v) const {
            return engine::Format("({0}, {1}, {2})", v.x, v.y, v.z);
        }
        std::string operator()(const engine::Quaternion& q) const {
            return engine::Format("({0}, {1}, {2}, {3})", q.x, q.y, q.z, q.w);
        }
    };
    return std::visit(Visitor{}, value);
}

bool Same(const SavedValue& a, const SavedValue& b) {
    // Values of different kinds are never the same, so int 1 and float 1.0 differ. The std::get
    // calls below rely on this check, as they throw on another kind.
    if (a.index() != b.index()) return false;
    if (const auto* v = std::get_if<engine::Vector3>(&a)) {
        const auto& w = std::get<engine::Vector3>(b);
        return v->x == w.x && v->y == w.y && v->z == w.z;
    }
    if (const auto* q = std::get_if<engine::Quaternion>(&a)) {
        const auto& r = std::get<engine::Quaternion>(b);
        return q->x == r.x && q->y == r.y && q->z == r.z && q->w == r.w;
    }
    // The engine's vector and quaternion equality is approximate; every other kind is exact.
    return a == b;
}

}  // namespace saved_value

}  // namespace Gravik
