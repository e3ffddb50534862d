/*
 * Stores a material's named parameters in one map per value type and answers lookups with a
 * default when a name is absent. Renderers use it for their texture, tint and blend mode, the last
 * being worked out from the shader name on each call. The same maps are registered for reflection,
 * with textures passing through resource paths instead of direct references.
 */
#include "engine/render/Material.h"

#include <map>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/reflect/MathCodecs.h"
#include "engine/reflect/Reflect.h"

namespace engine {
namespace {

// Returns a value-initialised result for a missing name and adds no entry, so asking for a
// parameter does not make HasProperty true.
template <typename Map>
auto Find(const Map& map, std::string_view name) -> typename Map::mapped_type {
    auto it = map.find(name);
    return it == map.end() ? typename Map::mapped_type{} : it->second;
}

}  // namespace

// The parameter maps are copied, so later changes to either material leave the other alone.
// Texture entries are handles, so both materials refer to the same textures.
Material* Material::Instantiate(const Material& source) {
    auto* m = new Material();
    m->shader = source.shader;
    m->floats_ = source.floats_;
    m->colors_ = source.colors_;
    m->vectors_ = source.vectors_;
    m->textures_ = source.textures_;
    m->SetName(source.name() + " (Instance)");
    return m;
}

Material* Material::Create(std::string shader) {
    auto* m = new Material();
    m->shader = std::move(shader);
    // Reads m->shader because the argument has already been moved from.
    m->SetName(m->shader);
    return m;
}

// A texture slot that was set to null still counts as present, because only the key is checked.
bool Material::HasProperty(std::string_view name) const {
    return floats_.contains(name) || colors_.contains(name) || vectors_.contains(name) ||
           textures_.contains(name);
}

float Material::GetFloat(std::string_view name) const {
    return Find(floats_, name);
}
Color Material::GetColor(std::string_view name) const {
    return Find(colors_, name);
}
Vector4 Material::GetVector(std::string_view name) const {
    return Find(vectors_, name);
}
Texture2D* Material::GetTexture(std::string_view name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second.get();
}

Vector2 Material::mainTextureOffset() const {
    const Vector4 v = GetVector("_MainTex_Offset");
    return Vector2(v.x, v.y);
}

// Looks in the map directly, as GetColor would give black for a missing tint and so darken
// whatever is drawn.
Color Material::color() const {
    auto it = colors_.find("_Color");
    return it == colors_.end() ? Color::white() : it->second;
}

BlendMode Material::blend() const {
    // The match is case-sensitive and Additive is tested first, so a name holding both words adds.
    if (shader.find("Additive") != std::string::npos) return BlendMode::Additive;
    if (shader.find("Multiply") != std::string::npos) return BlendMode::Multiply;
    return BlendMode::Alpha;
}

}  // namespace engine

GRAVIK_REFLECT(engine::Material, "Material") {
    type.Base<engine::DataAsset>()
        .Field("shader", &engine::Material::shader)
        .Field("floats", &engine::Material::floats_)
        .Field("colors", &engine::Material::colors_)
        .Field("vectors", &engine::Material::vectors_)
        // By resource path: as a reference, a picture's path names its sprite, not its texture.
        .Property(
            "textures",
            [](const engine::Material& m) {
                // Empty slots are left out of the paths. The setter below assigns just the slots
                // it is given and leaves the others as they were.
                std::map<std::string, std::string> paths;
                for (const auto& [slot, texture] : m.textures_)
                    if (texture) paths[slot] = engine::Resources::PathOf(*texture);
                return paths;
            },
            [](engine::Material& m, std::map<std::string, std::string> paths) {
                for (const auto& [slot, path] : paths)
                    m.SetTexture(slot, engine::Resources::Load<engine::Texture2D>(path));
            },
            engine::Access::Public, true);
}
