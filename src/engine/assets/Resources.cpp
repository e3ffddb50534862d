#include "engine/assets/Resources.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetFiles.h"
#include "engine/assets/Content.h"
#include "engine/base/Enum.h"
#include "engine/base/Log.h"
#include "engine/io/Files.h"
#include "engine/reflect/JsonRead.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

// The built-in kinds; a registered loader's kind is FirstLoader plus its index.
GRAVIK_ENUM(Kind, int, (Text, 0), (Data, 1), (Template, 2), (FirstLoader, 3));

std::vector<Resources::Loader>& Loaders() {
    static std::vector<Resources::Loader> loaders;
    return loaders;
}

const Resources::Loader* LoaderOf(Kind kind) {
    const int i = static_cast<int>(kind) - static_cast<int>(Kind::FirstLoader);
    return i >= 0 && i < static_cast<int>(Loaders().size()) ? &Loaders()[i] : nullptr;
}

Kind LoaderKind(size_t index) {
    return static_cast<Kind>(static_cast<int>(Kind::FirstLoader) + static_cast<int>(index));
}

struct Cache {
    std::map<std::pair<std::string, Kind>, std::unique_ptr<Asset>> assets;
    std::map<std::string, Handle<Object>> templates;
    std::optional<std::map<std::string, std::string>> guidToPath;
    // What LoadAny found each path to hold, so that asking again reads no file.
    std::map<std::string, Kind> anyKinds;
    // The paths being loaded, outermost first: a resource is cached only once its load ends, so
    // a reference back to one of these is a cycle, not a cache miss.
    std::vector<std::pair<std::string, Kind>> loading;
};

// What was loaded while no World existed: the application's settings read before the first
// World, tools, tests without a frame loop. Kept for the process.
struct ApplicationCache {
    // Assets still cached when the process ends are freed as this goes, and their destructors
    // update the object table: build that first so that it is destroyed after the cache.
    ApplicationCache() { Object::FindById(0); }
    Cache cache;
};

Cache& Application() {
    static ApplicationCache application;
    return application.cache;
}

// Where a load goes: the current World's cache, which goes with the World after its objects, so
// nothing one game loaded is seen by the next; the application's without a World.
Cache& GetCache() {
    if (World* world = World::Current()) return world->Service<PerWorld<Cache>>().value;
    return Application();
}

// The World's cache when it has been made, for calls that only ask or clean up.
Cache* WorldCache() {
    auto* cache = World::CurrentService<PerWorld<Cache>>();
    return cache ? &cache->value : nullptr;
}

Kind KindOf(const TypeInfo& type) {
    for (size_t i = 0; i < Loaders().size(); ++i)
        if (const TypeInfo* served = Loaders()[i].type(); served && type.IsA(*served)) return LoaderKind(i);
    if (type.IsA<SceneObject>()) return Kind::Template;
    if (type.IsA<TextAsset>()) return Kind::Text;
    return Kind::Data;
}

const TypeInfo& TypeOf(Kind kind) {
    if (const Resources::Loader* loader = LoaderOf(kind)) return *loader->type();
    switch (kind) {
        case Kind::Template:
            return *TypeRegistry::Find<SceneObject>();
        case Kind::Data:
            return *TypeRegistry::Find<DataAsset>();
        case Kind::Text:
        default:
            return *TypeRegistry::Find<TextAsset>();
    }
}

std::filesystem::path FileFor(const std::string& path, Kind kind) {
    const std::filesystem::path base = Content::ResourcesFolder() / path;
    static const char* const textExts[] = {".txt", ".json", ".bytes"};
    static const char* const jsonExt[] = {".json"};
    for (const char* ext : kind == Kind::Text ? std::span<const char* const>(textExts) : jsonExt) {
        auto file = base;
        file += ext;
        if (Files::Exists(file))
            return Content::ResolvesInside(file, Content::ResourcesFolder()) ? file : std::filesystem::path();
    }
    return {};
}

// Marks a path as being loaded for the length of its load.
class LoadingMark {
public:
    LoadingMark(Cache& cache, const std::string& path, Kind kind) : loading_(cache.loading) {
        loading_.emplace_back(path, kind);
    }
    ~LoadingMark() { loading_.pop_back(); }
    LoadingMark(const LoadingMark&) = delete;
    LoadingMark& operator=(const LoadingMark&) = delete;

private:
    std::vector<std::pair<std::string, Kind>>& loading_;
};

// Whether loading `path` now would start over a load in progress; says so with the paths on the
// cycle. One path may hold resources of several kinds (a sprite loads the texture of its path).
bool ReportCycle(const Cache& cache, const std::string& path, Kind kind) {
    auto first = std::find(cache.loading.begin(), cache.loading.end(), std::make_pair(path, kind));
    if (first == cache.loading.end()) return false;
    std::string chain;
    for (auto it = first; it != cache.loading.end(); ++it) chain += "Resources/" + it->first + " -> ";
    Log::Error(
        Format("{0}Resources/{1}: the references lead back to a resource being loaded; the "
               "reference loads as none",
               chain, path));
    return true;
}

void ReportUnsafe(std::string_view path) {
    Log::Error(Format("Resource path '{0}' is not a path inside the resources folder.", path));
}

}  // namespace

void Asset::Free() {
    Resources::Forget(this);
}

void Resources::AddLoader(Loader loader) {
    Loaders().push_back(std::move(loader));
}

void Resources::Forget(Asset* asset) {
    for (Cache* c : {WorldCache(), &Application()}) {
        if (!c) continue;
        for (auto it = c->assets.begin(); it != c->assets.end(); ++it) {
            if (it->second.get() == asset) {
                std::unique_ptr<Asset> owned = std::move(it->second);
                c->assets.erase(it);
                return;  // deleted here
            }
        }
    }
    // Not cached (made in memory): the object owns itself.
    delete asset;
}

Object* Resources::Load(std::string_view rawPath, const TypeInfo& type, bool logMissing) {
    Cache& c = GetCache();
    const std::optional<std::string> normal = Content::NormalizePath(rawPath);
    if (!normal) {
        ReportUnsafe(rawPath);
        return nullptr;
    }
    const std::string& path = *normal;
    const Kind kind = KindOf(type);

    if (kind == Kind::Template) {
        auto it = c.templates.find(path);
        if (it != c.templates.end() && it->second) return it->second.get();
    } else {
        // What the application loaded before the World is the same resource in it.
        Cache& owner = &c != &Application() && Application().assets.count({path, kind}) ? Application() : c;
        auto it = owner.assets.find({path, kind});
        if (it != owner.assets.end()) {
            Object* o = it->second.get();
            if (TypeRegistry::OfObject(*o)->IsA(type)) return o;
            if (logMissing)
                Log::Error(Format("Resources/{0}: is a {1}, not a {2}.", path,
                                  TypeRegistry::OfObject(*o)->Name(), type.Name()));
            return nullptr;
        }
    }

    if (ReportCycle(c, path, kind)) return nullptr;
    LoadingMark mark(c, path, kind);

    if (const Loader* loader = LoaderOf(kind)) {
        if (!loader->claims(path)) {
            if (logMissing) Log::Warning(Format("Resource not found: '{0}' ({1}).", path, type.Name()));
            return nullptr;
        }
        std::unique_ptr<Asset> asset = loader->load(path);
        if (!asset) return nullptr;
        asset->resourcePath_ = path;
        if (asset->name().empty()) asset->SetName(std::filesystem::path(path).filename().string());
        Asset* raw = asset.get();
        c.assets[{path, kind}] = std::move(asset);
        return TypeRegistry::OfObject(*raw)->IsA(type) ? raw : nullptr;
    }

    const std::filesystem::path file = FileFor(path, kind);
    if (file.empty()) {
        if (logMissing) Log::Warning(Format("Resource not found: '{0}' ({1}).", path, type.Name()));
        return nullptr;
    }

    if (kind == Kind::Template) {
        SceneObject* tmpl = AssetFiles::LoadTemplate(file);
        if (!tmpl) return nullptr;
        c.templates[path] = Handle<Object>(tmpl);
        return tmpl;
    }

    std::unique_ptr<Asset> asset =
        kind == Kind::Text ? AssetFiles::LoadText(file) : AssetFiles::LoadData(file);
    if (!asset) return nullptr;
    asset->resourcePath_ = path;
    if (asset->name().empty()) asset->SetName(std::filesystem::path(path).filename().string());
    Asset* raw = asset.get();
    c.assets[{path, kind}] = std::move(asset);
    if (!TypeRegistry::OfObject(*raw)->IsA(type)) {
        if (logMissing)
            Log::Error(Format("{0}: is a {1}, not a {2}.", Content::Describe(file),
                              TypeRegistry::OfObject(*raw)->Name(), type.Name()));
        return nullptr;
    }
    return raw;
}

std::vector<Object*> Resources::LoadAll(std::string_view rawFolder, const TypeInfo& type) {
    std::vector<Object*> out;
    std::string folder;
    if (!rawFolder.empty()) {
        auto normal = Content::NormalizePath(rawFolder);
        if (!normal) {
            ReportUnsafe(rawFolder);
            return out;
        }
        folder = *normal;
    }
    const std::filesystem::path root = Content::ResourcesFolder();
    std::error_code ec;
    const std::filesystem::path dir = root / folder;
    const Resources::Loader* loader = LoaderOf(KindOf(type));
    auto expand = [loader](const std::string& path) {
        std::vector<std::string> paths;
        if (loader && loader->expand) paths = loader->expand(path);
        if (paths.empty()) paths.push_back(path);
        return paths;
    };
    if (!std::filesystem::is_directory(dir, ec)) {
        // A file that stands for several resources (an atlas) lists like a folder.
        if (loader && !folder.empty() && loader->claims(folder))
            for (const auto& p : expand(folder))
                if (Object* o = Load(p, type, false)) out.push_back(o);
        return out;
    }
    std::vector<std::string> paths;
    for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        auto rel = std::filesystem::relative(it->path(), root, ec);
        if (ec) continue;
        rel.replace_extension();
        paths.push_back(rel.generic_string());
    }
    std::sort(paths.begin(), paths.end());
    paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
    for (const auto& listed : paths)
        for (const auto& p : expand(listed))
            if (Object* o = Load(p, type, false)) out.push_back(o);
    return out;
}

std::string Resources::PathOfGuid(std::string_view rawGuid) {
    Cache& c = GetCache();
    if (!c.guidToPath) c.guidToPath = AssetFiles::IndexGuids(Content::ResourcesFolder());
    auto it = c.guidToPath->find(AssetFiles::NormalizeGuid(std::string(rawGuid)));
    return it == c.guidToPath->end() ? std::string() : it->second;
}

Object* Resources::FindByGuid(std::string_view guid) {
    const std::string path = PathOfGuid(guid);
    return path.empty() ? nullptr : LoadAny(path);
}

Object* Resources::LoadAny(std::string_view rawPath) {
    const std::optional<std::string> normal = Content::NormalizePath(rawPath);
    if (!normal) return Load(rawPath, TypeOf(Kind::Text), true);  // logs the refusal
    const std::string& path = *normal;
    auto& kinds = GetCache().anyKinds;
    auto known = kinds.find(path);
    if (known == kinds.end()) {
        for (size_t i = 0; i < Loaders().size() && known == kinds.end(); ++i)
            if (Loaders()[i].forAny && Loaders()[i].claims(path))
                known = kinds.emplace(path, LoaderKind(i)).first;
    }
    if (known == kinds.end()) {
        // A .json is a template when it lists objects, a data asset when it names a type, else
        // text; one that does not parse goes to the data loader, which says why.
        Kind kind = Kind::Text;
        if (const std::filesystem::path json = FileFor(path, Kind::Data); !json.empty()) {
            kind = Kind::Data;
            if (auto text = Files::ReadAllText(json)) {
                auto parsed = engine::ParseJsonText(text.Value());
                if (parsed.is_object() && parsed.contains("objects"))
                    kind = Kind::Template;
                else if (!parsed.is_discarded() && !(parsed.is_object() && parsed.contains("$type")))
                    kind = Kind::Text;
            }
        }
        known = kinds.emplace(path, kind).first;
    }
    return Load(path, TypeOf(known->second), true);
}

std::string Resources::PathOf(const Object& resource) {
    if (auto* asset = dynamic_cast<const Asset*>(&resource)) return asset->ResourcePath();
    for (const Cache* c : {WorldCache(), &Application()})
        if (c)
            for (const auto& [path, tmpl] : c->templates)
                if (tmpl.get() == &resource) return path;
    return {};
}

void Resources::UnloadAll() {
    for (Cache* c : {WorldCache(), &Application()}) {
        if (!c) continue;
        auto assets = std::move(c->assets);
        c->assets.clear();
        for (auto& [key, tmpl] : c->templates)
            if (tmpl) Object::DestroyImmediate(tmpl.get());
        c->templates.clear();
        c->guidToPath.reset();
        c->anyKinds.clear();
        assets.clear();
    }
}

}  // namespace engine
