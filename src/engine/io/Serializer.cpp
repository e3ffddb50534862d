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
        text = tree.dump(-1, ' ', false, Json::error_handler_t::replace);
    }
    return {text.begin(), text.end()};
}

nlohmann::json Serializer::ReadTree(std::span<const uint8_t> bytes, DataFormat format) {
    return ReadJsonTree(bytes, format == DataFormat::Binary);
}

}  // namespace engine
