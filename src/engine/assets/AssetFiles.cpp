/*
 * Turns content files into objects. Plain files become byte buffers, JSON files become parsed
 * values, filled records or data assets, and templates go on to the scene serializer. The JSON
 * loaders start at ReadJson, so a read or parse failure is logged there and the callers just
 * return null. LoadData looks up the type, creates the object, fills its fields through
 * DecodeFields and then sets the identifier and name. While fields are decoded, a scoped reference
 * context is installed process-wide, so errors in references carry the file and field.
 */
#include "engine/assets/AssetFiles.h"

#include <algorithm>
#include <cctype>
#include <system_error>

#include "engine/assets/Content.h"
#include "engine/base/Log.h"
#include "engine/io/Files.h"
#include "engine/reflect/DecodeError.h"
#include "engine/reflect/FieldWalker.h"
#include "engine/reflect/JsonRead.h"
#include "engine/reflect/RecordReader.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneSerializer.h"

namespace engine {

std::optional<nlohmann::json> AssetFiles::ReadJson(const std::filesystem::path& file) {
    auto text = Files::ReadAllText(file);
    if (!text) {
        Log::Error(text.Error());
        return std::nullopt;
    }
    std::string error;
    nlohmann::json json = ParseJsonText(text.Value(), &error);
    // ParseJsonText marks bad input with a discarded value, so that has to be tested before any
    // other use. A file holding just null parses well and is returned, which is why callers still
    // check for an object.
    if (json.is_discarded()) {
        Log::Error(Format("{0}: not valid JSON: {1}", Content::Describe(file), error));
        return std::nullopt;
    }
    return json;
}

bool AssetFiles::ReadRecordFile(const std::filesystem::path& file, std::type_index type, void* record,
                                FieldReport& report) {
    auto text = Files::ReadAllText(file);
    if (!text) {
        // The empty field path stands for the file as a whole, since no field has been reached
        // yet.
        report.Error("", text.Error());
        return false;
    }
    return ReadRecordText(text.Value(), type, record, report);
}

std::unique_ptr<TextAsset> AssetFiles::LoadText(const std::filesystem::path& file) {
    auto bytes = Files::ReadAllBytes(file);
    if (!bytes) {
        Log::Error(bytes.Error());
        return nullptr;
    }
    return std::make_unique<TextAsset>(std::move(bytes).Value());
}

namespace {

// References in a data asset resolve as outside references anywhere do (a data file has no ids of
// its own); their errors name the file and the field.
class DataReferenceContext final : public ReferenceContext, public FieldReport {
public:
    // Construction makes this the current context and destruction puts the previous one back.
    // Decoding a reference can load another data asset, whose own context then nests inside this
    // one, so contexts must end in the reverse order of their creation.
    explicit DataReferenceContext(const std::string& source)
        : FieldReport(source), previous_(ReferenceContext::Current()) {
        ReferenceContext::SetCurrent(this);
    }
    ~DataReferenceContext() override { ReferenceContext::SetCurrent(previous_); }
    DataReferenceContext(const DataReferenceContext&) = delete;
    DataReferenceContext& operator=(const DataReferenceContext&) = delete;

    nlohmann::json EncodeReference(const Object& object) override {
        return detail::EncodeOutsideReference(object);
    }
    Object* DecodeReference(const nlohmann::json& json) override {
        return detail::DecodeOutsideReference(json);
    }
    void ReportError(const std::string& message) override {
        Log::Error(Format("{0}: {1}: {2}", Source(), field_, message));
    }
    // ReportError is given only a message, so the field last entered is remembered here to
    // complete its log line.
    void EnterField(const std::string& path) override { field_ = path; }

private:
    ReferenceContext* previous_;
    std::string field_;
};

}  // namespace

int AssetFiles::DecodeFields(const TypeInfo& type, void* self, const nlohmann::json& json,
                             const std::string& source) {
    // One object serves twice during the call: as the report passed to ReadFields and, by being
    // constructed, as the current reference context.
    DataReferenceContext report(source);
    // The listed keys are the ones LoadData handles itself, so they are not fields of the type.
    return ReadFields(type, self, json, "", report, {"$type", "$guid", "name"});
}

std::unique_ptr<Asset> AssetFiles::LoadData(const std::filesystem::path& file) {
    const std::string source = Content::Describe(file);
    auto json = ReadJson(file);
    if (!json) return nullptr;
    // The order of the tests matters: indexing a mutable JSON object with an absent key would
    // insert a null, and indexing a number or text would throw.
    if (!json->is_object() || !json->contains("$type") || !(*json)["$type"].is_string()) {
        Log::Error(Format("{0}: a data asset needs a \"$type\" text naming its type", source));
        return nullptr;
    }
    const std::string typeName = (*json)["$type"].get<std::string>();
    const TypeInfo* type = TypeRegistry::Find(typeName);
    if (!type || !type->IsA<DataAsset>()) {
        Log::Error(Format("{0}: \"$type\" '{1}' is not a data asset type", source, typeName));
        return nullptr;
    }
    void* raw = type->CreateRaw();
    if (!raw) {
        Log::Error(Format("{0}: the type '{1}' cannot be created", source, typeName));
        return nullptr;
    }
    // The base part of an object may sit at another address than the object itself, so the owner
    // holds the upcast pointer while DecodeFields below still gets raw, the address that matches
    // the concrete type. From here on the asset is freed on any exit.
    std::unique_ptr<DataAsset> asset(
        static_cast<DataAsset*>(type->Upcast(raw, *TypeRegistry::Find<DataAsset>())));
    // The count of failed fields is ignored on purpose of loading: an asset with a bad field is
    // still returned, with the other fields filled.
    DecodeFields(*type, raw, *json, source);
    if (auto g = json->find("$guid"); g != json->end() && g->is_string()) {
        asset->guid_ = NormalizeGuid(g->get<std::string>());
    }
    // Without a usable name the asset keeps the one it has, and Resources::Load gives a nameless
    // asset the last part of its path.
    if (auto n = json->find("name"); n != json->end() && n->is_string())
        asset->SetName(n->get<std::string>());
    // Runs last so that the hook sees the decoded fields, the identifier and the name.
    asset->OnLoaded();
    return asset;
}

// The result is a plain pointer that the caller must not delete: Resources keeps a handle to it
// and destroys it through Object::DestroyImmediate.
SceneObject* AssetFiles::LoadTemplate(const std::filesystem::path& file) {
    auto json = ReadJson(file);
    if (!json) return nullptr;
    return SceneSerializer::DecodeTemplate(*json, Content::Describe(file));
}

std::string AssetFiles::NormalizeGuid(std::string guid) {
    // Taking the character as unsigned keeps bytes above 127 from reaching tolower as negative
    // values, which is undefined.
    std::transform(guid.begin(), guid.end(), guid.begin(), [](unsigned char ch) { return std::tolower(ch); });
    return guid;
}

std::map<std::string, std::string> AssetFiles::IndexGuids(const std::filesystem::path& resourcesFolder) {
    std::map<std::string, std::string> index;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(resourcesFolder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
        auto text = Files::ReadAllText(it->path());
        // Files that cannot be read or parsed are passed over without a log line, since the index
        // only looks for identifiers.
        if (!text) continue;
        auto json = ParseJsonText(text.Value());
        if (!json.is_object()) continue;
        auto g = json.find("$guid");
        if (g == json.end() || !g->is_string()) continue;
        const std::string guid = NormalizeGuid(g->get<std::string>());
        auto rel = std::filesystem::relative(it->path(), resourcesFolder, ec);
        // Dropping the extension gives the form Resources::Load expects: Data/Sword.json below the
        // folder is indexed as "Data/Sword".
        rel.replace_extension();
        // The first file found keeps a duplicated identifier and later ones are only logged.
        // Directory order is unspecified, so which file comes first may differ between machines.
        auto [pos, fresh] = index.emplace(guid, rel.generic_string());
        if (!fresh)
            Log::Error(Format("Resources/{0}: asset identifier {1} is already used by Resources/{2}",
                              rel.generic_string(), guid, pos->second));
    }
    return index;
}

}  // namespace engine
