#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>

#include <nlohmann/json_fwd.hpp>

#include "engine/assets/Asset.h"
#include "engine/reflect/FieldWalker.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {

class SceneObject;

// Reading content files. Every problem is one log line that names the file and the place in it;
// reading goes on with what could be read.
class AssetFiles {
public:
    // The parsed JSON of a file, or none after a log line (missing, unreadable or malformed).
    static std::optional<nlohmann::json> ReadJson(const std::filesystem::path& file);
    // A platform format's file read into its record (engine/reflect/RecordReader.h), the faults
    // reported to `report` (whose source names the file); false when anything was at fault or the
    // file could not be read.
    template <typename R>
    static bool ReadRecordFile(const std::filesystem::path& file, R& record, FieldReport& report) {
        return ReadRecordFile(file, typeid(R), &record, report);
    }
    static bool ReadRecordFile(const std::filesystem::path& file, std::type_index type, void* record,
                               FieldReport& report);

    static std::unique_ptr<TextAsset> LoadText(const std::filesystem::path& file);
    // A data asset of the type its "$type" names.
    static std::unique_ptr<Asset> LoadData(const std::filesystem::path& file);
    static SceneObject* LoadTemplate(const std::filesystem::path& file);

    // Decodes the fields present in `json` one by one, logging each that fails as
    // "<source>: <path>: <problem>"; returns how many failed.
    static int DecodeFields(const TypeInfo& type, void* self, const nlohmann::json& json,
                            const std::string& source);

    // Asset identifiers compare in lower case ("0123ABCD..." and "0123abcd..." name one asset).
    static std::string NormalizeGuid(std::string guid);

    // Asset identifier -> resource path of every .json below the folder that carries a "$guid".
    static std::map<std::string, std::string> IndexGuids(const std::filesystem::path& resourcesFolder);
};

}  // namespace engine
