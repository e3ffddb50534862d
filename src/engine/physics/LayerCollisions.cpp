/*
 * Sets which physics layers touch, from a file that lists, by layer name, the layers each one
 * touches. The load first lets all layers touch, then reads the file, resolves each name to a
 * number and only then writes the 32 masks. A bad entry thus leaves every layer touching every
 * other, with no half-applied table.
 */
#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/AssetFiles.h"
#include "engine/assets/Content.h"
#include "engine/base/Format.h"
#include "engine/io/Files.h"
#include "engine/physics/Physics2D.h"
#include "engine/reflect/RecordReader.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Layers.h"

namespace engine {

namespace {

// A layer as the file gives it: by its name in the layer table, or by its number.
struct LayerRef {
    std::optional<int> number;
    std::string name;
};

struct CollisionsRecord {
    std::map<std::string, std::vector<LayerRef>> collisions;
};

// Tests whether a number is present, not its value, so layer 0 works. Numbers were checked for
// range in Decode; an unknown name gives nullopt.
std::optional<int> Resolve(const LayerRef& ref) {
    if (ref.number) return ref.number;
    const int layer = LayerMask::NameToLayer(ref.name);
    if (layer < 0) return std::nullopt;
    return layer;
}

void AllTouch() {
    for (int layer = 0; layer < 32; ++layer) Physics2D::SetLayerCollisionMask(layer, ~0);
}

}  // namespace

// Has to stand before the first use that instantiates Codec for LayerRef, such as reading a list
// of them.
template <>
struct Codec<LayerRef> {
    static nlohmann::json Encode(const LayerRef& ref) {
        return ref.number ? nlohmann::json(*ref.number) : nlohmann::json(ref.name);
    }
    static void Decode(const nlohmann::json& json, LayerRef& ref) {
        if (json.is_string()) {
            ref = {std::nullopt, json.get<std::string>()};
        } else if (json.is_number_integer()) {
            // Read as 64 bits so that 4294967296 fails the range check instead of being narrowed
            // to layer 0 first.
            const int64_t layer = json.get<int64_t>();
            if (layer < 0 || layer >= 32) throw DecodeError(Format("no layer {0}", layer));
            ref = {static_cast<int>(layer), {}};
        } else {
            detail::ThrowWrongType("a layer name or number", json);
        }
    }
};

// Returns true when there is no file, false when it cannot be read or names an unknown layer.
bool Physics2D::LoadLayerCollisions() {
    const auto file = Content::Root() / LayerCollisionsFile;
    AllTouch();
    if (!Files::Exists(file)) return true;
    FieldReport report(Content::Describe(file));
    report.SetConsequence("every layer touches every other");
    CollisionsRecord read;
    if (!AssetFiles::ReadRecordFile(file, read, report)) {
        AllTouch();
        return false;
    }

    // The layers each entry names, by the entry's layer.
    std::array<std::optional<uint32_t>, 32> named;
    // Keys are looked up as names only; a number is accepted just inside the lists.
    for (const auto& [name, list] : read.collisions) {
        const std::string path = JoinFieldPath("collisions", "[" + name + "]");
        const std::optional<int> layer = Resolve(LayerRef{std::nullopt, name});
        if (!layer) {
            report.Error(path, "no layer of that name");
            return false;
        }
        // Starts from what is already there, so two keys for one layer add up. An empty list still
        // marks the layer as named.
        uint32_t mask = named[static_cast<size_t>(*layer)].value_or(0u);
        for (size_t i = 0; i < list.size(); ++i) {
            const std::optional<int> other = Resolve(list[i]);
            if (!other) {
                report.Error(JoinFieldPath(path, Format("[{0}]", i)),
                             Format("no layer \"{0}\"", list[i].name));
                return false;
            }
            mask |= 1u << *other;
        }
        named[static_cast<size_t>(*layer)] = mask;
    }
    for (int a = 0; a < 32; ++a) {
        uint32_t mask = 0;
        for (int b = 0; b < 32; ++b) {
            const auto& na = named[static_cast<size_t>(a)];
            const auto& nb = named[static_cast<size_t>(b)];
            // One side naming the other is enough, which keeps the table symmetric. With only 8:
            // [9] in the file, 8 and 9 touch, 8 and 0 do not, nor does 8 touch itself, while 0 and
            // 1, both unnamed, do.
            const bool touch = (!na && !nb) || (na && (*na & (1u << b))) || (nb && (*nb & (1u << a)));
            if (touch) mask |= 1u << b;
        }
        SetLayerCollisionMask(a, static_cast<int32_t>(mask));
    }
    return true;
}

}  // namespace engine

// An empty map would let every layer touch every other, just as no file does, so the field is
// required.
GRAVIK_REFLECT(engine::CollisionsRecord, "LayerCollisions") {
    type.Field("collisions", &engine::CollisionsRecord::collisions).Required();
}
