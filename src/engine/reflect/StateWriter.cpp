/*
 * Replays a JSON tree as calls on the writer's virtual methods, depth first, calling itself for
 * the elements of arrays and objects.
 */
#include "engine/reflect/StateWriter.h"

#include <nlohmann/json.hpp>

namespace engine {

void StateWriter::Json(const nlohmann::json& value) {
    using Kind = nlohmann::json::value_t;
    switch (value.type()) {
        case Kind::null:
        case Kind::discarded:
            Null();
            return;
        case Kind::boolean:
            Bool(value.get<bool>());
            return;
        // nlohmann parses 5 as unsigned but stores a C++ int 5 as signed, so the same number
        // reaches UInt or Int depending on how the tree was built.
        case Kind::number_integer:
            Int(value.get<int64_t>());
            return;
        case Kind::number_unsigned:
            UInt(value.get<uint64_t>());
            return;
        case Kind::number_float:
            Double(value.get<double>());
            return;
        case Kind::string:
            Text(value.get_ref<const std::string&>());
            return;
        // Bytes go out as a list of numbers: {1, 2} makes the same calls as [1, 2] parsed from
        // text, and a binary subtype is not written.
        case Kind::binary:
            BeginList();
            for (uint8_t byte : value.get_binary()) UInt(byte);
            EndList();
            return;
        case Kind::array:
            BeginList();
            for (const auto& e : value) Json(e);
            EndList();
            return;
        case Kind::object:
            // nlohmann's objects keep their keys sorted, so this order is stable.
            BeginObject();
            for (auto it = value.begin(); it != value.end(); ++it) {
                Key(it.key());
                Json(it.value());
            }
            EndObject();
            return;
    }
}

}  // namespace engine
