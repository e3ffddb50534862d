// Sprites and textures as resources: "Sprites/Hero" is Resources/Sprites/Hero.png, with an
// optional Resources/Sprites/Hero.json beside it:
//   {"pixelsPerUnit": 32, "pivot": [0.5, 0.5], "filterMode": "Point",
//    "slices": [{"name": "Idle", "rect": [0, 0, 32, 32], "pivot": [0.5, 0.25]}, ...]}
// Slice rectangles are in image pixels from the image's top-left corner (as image tools show
// them); a slice's pivot and pixelsPerUnit default to the file's. A file with slices is an atlas:
// "Sprites/Hero/Idle" names one slice, "Sprites/Hero" its first, and LoadAll<Sprite>("Sprites/Hero")
// (or of a folder holding the file) gives every slice in file order. A key the file does not know
// warns; a value at fault is an error with its path, and the default stands (a slice at fault is
// left out).
#include <filesystem>
#include <map>
#include <optional>

#include "engine/assets/AssetFiles.h"
#include "engine/assets/Content.h"
#include "engine/assets/Resources.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/io/Files.h"
#include "engine/reflect/MathCodecs.h"
#include "engine/reflect/RecordReader.h"
#include "engine/reflect/TypeBuilder.h"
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

// The side file as written. A slice at fault is left out; a top-level field at fault keeps its
// default.
struct SliceRecord {
    std::string name;
    Rect rect;  // [x, y, width, height] from the top-left
    std::optional<Vector2> pivot;
    std::optional<float> pixelsPerUnit;
    std::optional<Vector4> border;
};

struct SideFileRecord {
    std::optional<float> pixelsPerUnit;
    std::optional<Vector2> pivot;
    std::optional<Vector4> border;
    std::optional<Choice<FilterMode>> filterMode;
    TolerantList<SliceRecord> slices;
};

void CheckPixelsPerUnit(const std::optional<float>& value) {
    if (value && !(*value > 0.0f)) throw DecodeError(Format("expected a positive number, found {0}", *value));
}

// [left, bottom, right, top] in texture pixels.
void CheckBorder(const std::optional<Vector4>& border) {
    if (border && (border->x < 0 || border->y < 0 || border->z < 0 || border->w < 0))
        throw DecodeError("expected [left, bottom, right, top] of pixels, none negative");
}

// The side file of an image, read once per path until the resources are unloaded. Bad fields are
// reported and replaced by defaults, so one bad slice never hides the others.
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

// A top-level value that fails its check is reported and the default kept.
template <typename T, typename Check>
void Take(const std::optional<T>& value, T& into, Check check, const char* field, FieldReport& report,
          const char* fallback) {
    if (!value) return;
    try {
        check(value);
        into = *value;
    } catch (const DecodeError& e) {
        report.Error(field, e.Message() + "; using " + fallback);
    }
}

SideFile ReadSideFile(const std::string& path) {
    SideFile side;
    auto file = Content::ResourcesFolder() / path;
    file += ".json";
    if (!Files::Exists(file) || !Content::ResolvesInside(file, Content::ResourcesFolder())) return side;
    SideFileRecord read;
    FieldReport report(Content::Describe(file));
    AssetFiles::ReadRecordFile(file, read, report);
    Take(read.pixelsPerUnit, side.pixelsPerUnit, CheckPixelsPerUnit, "pixelsPerUnit", report, "100");
    Take(read.border, side.border, CheckBorder, "border", report, "no border");
    if (read.pivot) side.pivot = *read.pivot;
    if (read.filterMode) side.filter = read.filterMode->value;
    for (size_t i = 0; i < read.slices.size(); ++i) {
        const SliceRecord& s = read.slices[i];
        SideFile::Slice slice{
            s.name,
            s.rect.x,
            s.rect.y,
            s.rect.width,
            s.rect.height,
            s.pivot.value_or(side.pivot),
            s.pixelsPerUnit.value_or(side.pixelsPerUnit),
            s.border.value_or(side.border),
            s.border ? Format("slices[{0}].border", read.slices.PositionOf(i)) : side.borderField};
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

template <>
struct engine::ChoiceNames<engine::FilterMode> {
    static constexpr std::pair<std::string_view, FilterMode> kNames[] = {{"Point", FilterMode::Point},
                                                                         {"Bilinear", FilterMode::Bilinear}};
};

GRAVIK_REFLECT(engine::SliceRecord, "SpriteSlice") {
    using R = engine::SliceRecord;
    type.Field("name", &R::name)
        .Required()
        .Field("rect", &R::rect)
        .Required()
        .Field("pivot", &R::pivot)
        .Field("pixelsPerUnit", &R::pixelsPerUnit)
        .Field("border", &R::border)
        .Check([](const R& slice) {
            try {
                engine::CheckPixelsPerUnit(slice.pixelsPerUnit);
            } catch (const engine::DecodeError& e) {
                throw e.Within("pixelsPerUnit");
            }
            try {
                engine::CheckBorder(slice.border);
            } catch (const engine::DecodeError& e) {
                throw e.Within("border");
            }
        });
}

GRAVIK_REFLECT(engine::SideFileRecord, "SpriteSideFile") {
    using R = engine::SideFileRecord;
    type.Field("pixelsPerUnit", &R::pixelsPerUnit)
        .Field("pivot", &R::pivot)
        .Field("border", &R::border)
        .Field("filterMode", &R::filterMode)
        .Field("slices", &R::slices);
}
