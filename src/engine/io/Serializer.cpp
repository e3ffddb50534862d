/*
 * Writes JSON trees as compact text or MessagePack bytes, and reads either back through
 * ReadJsonTree. The header's value templates encode to a tree first and end in one of the two
 * writers here, which keep no state between calls.
 */
#include "engine/io/Serializer.h"

#include <string>
#include <utility>

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/reflect/JsonRead.h"

namespace engine {
namespace {

using Json = nlohmann::json;

}  // namespace

std::vector<uint8_t> Serializer::WriteTree(const nlohmann::json& tree, DataFormat format) {
    if (format == DataFormat::Binary) return Json::to_msgpack(tree);
    std::string text;
    try {
        text = tree.dump();
    } catch (const Json::type_error& error) {
        Log::Warning(Format("Text that is not UTF-8 was written to JSON with replacement characters: {0}",
                            error.what()));
        // Same compact layout as the plain dump above; only the handling of bad bytes differs, so
        // they no longer throw.
        text = tree.dump(-1, ' ', false, Json::error_handler_t::replace);
    }
    return {text.begin(), text.end()};
}

std::vector<uint8_t> Serializer::WriteTreeInFieldOrder(const nlohmann::json& tree, const TypeInfo* type,
                                                       DataFormat format) {
    if (!type || !tree.is_object()) return WriteTree(tree, format);
    // ordered_json keeps insertion order where json sorts by key, so registered fields go in first
    // and leftover keys after. Only this top level is reordered; nested objects stay sorted.
    nlohmann::ordered_json ordered = nlohmann::ordered_json::object();
    type->ForEachField([&](const FieldInfo& field) {
        if (auto it = tree.find(field.name); it != tree.end()) ordered[field.name] = *it;
    });
    for (auto it = tree.begin(); it != tree.end(); ++it)
        if (!ordered.contains(it.key())) ordered[it.key()] = it.value();
    if (format == DataFormat::Binary) return nlohmann::ordered_json::to_msgpack(ordered);
    const std::string text = ordered.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    return {text.begin(), text.end()};
}

nlohmann::json Serializer::ReadTree(std::span<const uint8_t> bytes, DataFormat format) {
    return ReadJsonTree(bytes, format == DataFormat::Binary);
}

}  // namespace engine
