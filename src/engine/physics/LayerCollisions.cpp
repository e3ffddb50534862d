#include <array>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets/Content.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/io/Files.h"
#include "engine/physics/Physics2D.h"
#include "engine/reflect/JsonRead.h"
#include "engine/scene/Layers.h"

namespace engine {

namespace {

// A layer by its name in the layer table, or by its number.
std::optional<int> LayerOf(const nlohmann::json& entry) {
    if (entry.is_number_integer()) {
        const int layer = entry.get<int>();
        if (layer >= 0 && layer < 32) return layer;
        return std::nullopt;
    }
    if (!entry.is_string()) return std::nullopt;
    const int layer = LayerMask::NameToLayer(entry.get<std::string>());
    if (layer < 0) return std::nullopt;
    return layer;
}

void AllTouch() {
    for (int layer = 0; layer < 32; ++layer) Physics2D::SetLayerCollisionMask(layer, ~0);
}

}  // namespace

bool Physics2D::LoadLayerCollisions() {
    const auto file = Content::Root() / LayerCollisionsFile;
    AllTouch();
    if (!Files::Exists(file)) return true;
    const auto fail = [&file](const std::string& what) {
        Log::Error(
            Format("PHYSICS: {0}: {1}; every layer touches every other", Content::Describe(file), what));
        AllTouch();
        return false;
    };
    const auto text = Files::ReadAllText(file);
    if (!text) return fail("cannot be read");
    std::string error;
    const nlohmann::json json = ParseJsonText(text.Value(), &error);
    if (!json.is_object() || !json.contains("collisions") || !json["collisions"].is_object())
        return fail(error.empty() ? "expected an object with an object \"collisions\"" : error);

    // The layers each entry names, by the entry's layer.
    std::array<std::optional<uint32_t>, 32> named;
    for (const auto& [name, list] : json["collisions"].items()) {
        const std::string path = "collisions." + name;
        const std::optional<int> layer = LayerOf(nlohmann::json(name));
        if (!layer) return fail(path + ": no layer of that name");
        if (!list.is_array()) return fail(path + ": expected a list of layer names");
        uint32_t mask = named[static_cast<size_t>(*layer)].value_or(0u);
        for (size_t i = 0; i < list.size(); ++i) {
            const std::optional<int> other = LayerOf(list[i]);
            if (!other) return fail(Format("{0}[{1}]: no layer {2}", path, i, list[i].dump()));
            mask |= 1u << *other;
        }
        named[static_cast<size_t>(*layer)] = mask;
    }
    for (int a = 0; a < 32; ++a) {
        uint32_t mask = 0;
        for (int b = 0; b < 32; ++b) {
            const auto& na = named[static_cast<size_t>(a)];
            const auto& nb = named[static_cast<size_t>(b)];
            const bool touch = (!na && !nb) || (na && (*na & (1u << b))) || (nb && (*nb & (1u << a)));
            if (touch) mask |= 1u << b;
        }
        SetLayerCollisionMask(a, static_cast<int32_t>(mask));
    }
    return true;
}

}  // namespace engine
