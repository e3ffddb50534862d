// Sprites and textures as resources: "Sprites/Hero" is Resources/Sprites/Hero.png, with an
// optional Resources/Sprites/Hero.json beside it:
//   {"pixelsPerUnit": 32, "pivot": [0.5, 0.5], "filterMode": "Point",
//    "slices": [{"name": "Idle", "rect": [0, 0, 32, 32], "pivot": [0.5, 0.25]}, ...]}
// Slice rectangles are in image pixels from the image's top-left corner (as image tools show
// them); a slice's pivot and pixelsPerUnit default to the file's. A file with slices is an atlas:
// "Sprites/Hero/Idle" names one slice, "Sprites/Hero" its first, and LoadAll<Sprite>("Sprites/Hero")
// (or of a folder holding the file) gives every slice in file order.
#include <filesystem>
#include <map>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/assets/Content.h"
#include "engine/assets/Resources.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/io/Files.h"
#include "engine/reflect/Codec.h"
#include "engine/reflect/JsonRead.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFiles.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

std::filesystem::path ImageFile(const std::string& path) {
    auto file = Content::ResourcesFolder() / path;
    file += ".png";
    return file;
}

// [left, bottom, right, top] in texture pixels, none negative.
Vector4 ReadBorder(const nlohmann::json& j, Vector4 fallback, const std::string& where) {
    bool ok = j.is_array() && j.size() == 4;
    for (size_t k = 0; ok && k < 4; ++k) ok = j[k].is_number() && j[k].get<float>() >= 0.0f;
    if (ok) return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j[3].get<float>()};
    Log::Warning(Format(
        "{0}: expected [left, bottom, right, top] of pixels, none negative, found {1}; using no border",
        where, j.dump()));
    return fallback;
}

Vector2 ReadVector2(const nlohmann::json& j, Vector2 fallback, const std::string& where) {
    if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number())
        return {j[0].get<float>(), j[1].get<float>()};
    Log::Warning(Format("{0}: expected [x, y], found {1}; using ({2}, {3})", where, detail::JsonExcerpt(j),
                        fallback.x, fallback.y));
    return fallback;
}

float ReadPositive(const nlohmann::json& j, float fallback, const std::string& where) {
    if (j.is_number() && j.get<float>() > 0.0f) return j.get<float>();
    Log::Warning(Format("{0}: expected a positive number, found {1}; using {2}", where,
                        detail::JsonExcerpt(j), fallback));
    return fallback;
}

// The side file of an image, read once per path until the resources are unloaded. Holes and
// bad fields are reported and replaced by defaults, so one bad slice never hides the others.
struct SideFile {
    float pixelsPerUnit = 100.0f;
    Vector2 pivot{0.5f, 0.5f};
    Vector4 border = Vector4::zero();
    std::string borderField = "border";  // where the border was read, for a log line
    std::optional<FilterMode> filter;
    struct Slice {
        std::string name;
        float x, y, width, height;  // from the top-left
        Vector2 pivot;
        float pixelsPerUnit;
        Vector4 border;
        std::string borderField;
    };
    std::vector<Slice> slices;
};

SideFile ReadSideFile(const std::string& path) {
    SideFile side;
    auto file = Content::ResourcesFolder() / path;
    file += ".json";
    if (!Files::Exists(file) || !Content::ResolvesInside(file, Content::ResourcesFolder())) return side;
    const std::string name = Content::Describe(file);
    auto text = Files::ReadAllText(file);
    nlohmann::json j = text ? engine::ParseJsonText(text.Value()) : nlohmann::json();
    if (!j.is_object()) {
        Log::Error(Format("{0}: not a JSON object; the image is used whole with default settings", name));
        return side;
    }
    if (j.contains("pixelsPerUnit"))
        side.pixelsPerUnit = ReadPositive(j["pixelsPerUnit"], 100.0f, name + ": pixelsPerUnit");
    if (j.contains("pivot")) side.pivot = ReadVector2(j["pivot"], side.pivot, name + ": pivot");
    if (j.contains("border")) side.border = ReadBorder(j["border"], side.border, name + ": border");
    if (j.contains("filterMode")) {
        const auto& f = j["filterMode"];
        if (f == "Point")
            side.filter = FilterMode::Point;
        else if (f == "Bilinear")
            side.filter = FilterMode::Bilinear;
        else
            Log::Warning(Format("{0}: filterMode: expected \"Point\" or \"Bilinear\", found {1}", name,
                                detail::JsonExcerpt(f)));
    }
    if (!j.contains("slices")) return side;
    if (!j["slices"].is_array()) {
        Log::Error(Format("{0}: slices: expected a list", name));
        return side;
    }
    for (size_t i = 0; i < j["slices"].size(); ++i) {
        const auto& s = j["slices"][i];
        const std::string where = Format("{0}: slices[{1}]", name, i);
        const auto* rect = s.is_object() && s.contains("rect") ? &s["rect"] : nullptr;
        bool ok = s.is_object() && s.contains("name") && s["name"].is_string() && rect && rect->is_array() &&
                  rect->size() == 4;
        for (size_t k = 0; ok && k < 4; ++k) ok = (*rect)[k].is_number();
        if (!ok) {
            Log::Error(
                Format("{0}: needs a \"name\" and a \"rect\" [x, y, width, height]; slice left out", where));
            continue;
        }
        SideFile::Slice slice{s["name"].get<std::string>(),
                              (*rect)[0].get<float>(),
                              (*rect)[1].get<float>(),
                              (*rect)[2].get<float>(),
                              (*rect)[3].get<float>(),
                              side.pivot,
                              side.pixelsPerUnit,
                              side.border,
                              "border"};
        if (s.contains("pivot")) slice.pivot = ReadVector2(s["pivot"], side.pivot, where + ".pivot");
        if (s.contains("border")) {
            slice.border = ReadBorder(s["border"], side.border, where + ".border");
            slice.borderField = Format("slices[{0}].border", i);
        }
        if (s.contains("pixelsPerUnit"))
            slice.pixelsPerUnit =
                ReadPositive(s["pixelsPerUnit"], side.pixelsPerUnit, where + ".pixelsPerUnit");
        side.slices.push_back(std::move(slice));
    }
    return side;
}

const SideFile& SideFileOf(const std::string& path) {
    // Keyed by path and by the file's time and size, so edits and test fixtures are seen.
    using Stamp = std::pair<std::filesystem::file_time_type, std::uintmax_t>;
    using Cache = std::map<std::string, std::pair<Stamp, SideFile>>;
    // The World's, like the resources read through it; without one, the application's.
    static Cache application;
    Cache& cache = World::Current() ? World::Current()->Service<PerWorld<Cache>>().value : application;
    auto file = Content::ResourcesFolder() / path;
    file += ".json";
    std::error_code ec, ec2;
    const Stamp stamp{std::filesystem::last_write_time(file, ec), std::filesystem::file_size(file, ec2)};
    auto it = cache.find(file.string());
    if (it == cache.end() || it->second.first != stamp)
        it = cache.insert_or_assign(file.string(), std::make_pair(stamp, ReadSideFile(path))).first;
    return it->second.second;
}

// Where a sprite path leads: the image's path and the slice (empty: the image whole or its first).
std::optional<std::pair<std::string, std::string>> LocateSprite(const std::string& path) {
    if (Files::Exists(ImageFile(path))) return std::make_pair(path, std::string());
    const std::filesystem::path p(path);
    const std::string atlas = p.parent_path().generic_string();
    if (atlas.empty() || !Files::Exists(ImageFile(atlas))) return std::nullopt;
    return std::make_pair(atlas, p.filename().string());
}

std::unique_ptr<Asset> LoadTexture(const std::string& path) {
    const std::filesystem::path image = ImageFile(path);
    if (!Content::ResolvesInside(image, Content::ResourcesFolder())) return nullptr;
    auto texture = Texture2D::LoadFile(image.string());
    if (!texture) return nullptr;
    const SideFile& side = SideFileOf(path);
    if (side.filter) texture->filterMode = *side.filter;
    return texture;
}

// Gives the sprite its border when it fits, with a log line naming the file and field when not.
void ApplyBorder(Sprite& sprite, Vector4 border, const std::string& atlas, const std::string& field) {
    if (border == Vector4::zero()) return;
    const Rect& r = sprite.rect();
    if (border.x + border.z > r.width || border.y + border.w > r.height) {
        Log::Warning(
            Format("Resources/{0}.json: {1}: the border is wider or taller than the {2} x {3} sprite; "
                   "using no border",
                   atlas, field, r.width, r.height));
        return;
    }
    sprite.SetBorder(border);
}

std::unique_ptr<Asset> LoadSprite(const std::string& path) {
    auto located = LocateSprite(path);
    if (!located) return nullptr;
    const auto& [atlas, sliceName] = *located;
    auto* texture = Resources::Load<Texture2D>(atlas);
    if (!texture) return nullptr;
    const SideFile& side = SideFileOf(atlas);
    const float h = static_cast<float>(texture->height());
    if (side.slices.empty()) {
        if (!sliceName.empty()) return nullptr;
        auto sprite = std::unique_ptr<Sprite>(Sprite::Create(
            texture, Rect(0, 0, static_cast<float>(texture->width()), h), side.pivot, side.pixelsPerUnit));
        if (sprite) ApplyBorder(*sprite, side.border, atlas, side.borderField);
        return sprite;
    }
    const SideFile::Slice* slice = sliceName.empty() ? &side.slices.front() : nullptr;
    for (const auto& s : side.slices)
        if (!slice && s.name == sliceName) slice = &s;
    if (!slice) {
        Log::Warning(Format("Resources/{0}.json has no slice named '{1}'", atlas, sliceName));
        return nullptr;
    }
    // Our texture rows run bottom-up.
    std::unique_ptr<Sprite> sprite(
        Sprite::Create(texture, Rect(slice->x, h - slice->y - slice->height, slice->width, slice->height),
                       slice->pivot, slice->pixelsPerUnit));
    if (!sprite) {
        Log::Error(Format("Resources/{0}.json: slice '{1}' does not fit the image", atlas, slice->name));
        return nullptr;
    }
    sprite->SetName(slice->name);
    ApplyBorder(*sprite, slice->border, atlas, slice->borderField);
    return sprite;
}

std::vector<std::string> ExpandAtlas(const std::string& path) {
    std::vector<std::string> out;
    if (!Files::Exists(ImageFile(path))) return out;
    for (const auto& s : SideFileOf(path).slices) out.push_back(path + "/" + s.name);
    return out;
}

}  // namespace

void InstallSpriteLoaders() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    Resources::AddLoader({.type = [] { return TypeRegistry::Find<Sprite>(); },
                          .claims = [](const std::string& path) { return LocateSprite(path).has_value(); },
                          .load = &LoadSprite,
                          .expand = &ExpandAtlas,
                          .forAny = true});
    Resources::AddLoader({.type = [] { return TypeRegistry::Find<Texture2D>(); },
                          .claims = [](const std::string& path) { return Files::Exists(ImageFile(path)); },
                          .load = &LoadTexture,
                          .expand = {},
                          .forAny = false});
}

namespace {
const bool kInstalled = (InstallSpriteLoaders(), true);
}

}  // namespace engine
