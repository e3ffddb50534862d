/*
 * Puts a prepared save record in place of the current save when the component starts. Start checks
 * the settings, decodes the text asset's bytes, sanitizes the record and only then calls
 * SaveFileManager::Save. A check that fails before that logs an error and returns, so the save
 * stays as it was.
 */
#include "services/session/LoadSaveFile.h"

#include <string>
#include <utility>

#include "engine/assets/Resources.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/io/Serializer.h"
#include "engine/reflect/Reflect.h"
#include "services/session/SaveFileManager.h"

using namespace engine;
using namespace Gravik;

namespace Gravik {

namespace {

// The named pair that session files hold is tried first, then the bare record. `why` is set only
// on failure; a pair that decoded under another name is reported by that name, not by the bare
// attempt's error.
std::optional<SaveFile> Decode(const std::vector<uint8_t>& bytes, std::string& why) {
    auto file = Serializer::TryDeserializeValue<std::pair<std::string, SaveFile>>(bytes, DataFormat::Binary);
    if (file && file.Value().first == "SaveFile") return std::move(file.Value().second);
    auto bare = Serializer::TryDeserializeValue<SaveFile>(bytes, DataFormat::Binary);
    if (bare) return std::move(bare.Value());
    why = file ? "it holds a '" + file.Value().first + "' record" : bare.Error();
    return std::nullopt;
}

}  // namespace

void LoadSaveFile::Start() {
    if (isAsset()) {
        // Sessions are process-wide objects here, not assets a scene could point at.
        Log::Error(
            Format("LoadSaveFile on '{0}': only prepared records in bytes can be loaded; the save is kept.",
                   sceneObject().name()),
            this);
        return;
    }
    if (!SaveFileBytes) {
        Log::Error(Format("LoadSaveFile on '{0}': SaveFileBytes names no text asset; the save is kept.",
                          sceneObject().name()),
                   this);
        return;
    }
    std::string why;
    std::optional<SaveFile> prepared = Decode(SaveFileBytes->bytes(), why);
    if (!prepared) {
        Log::Error(Format("LoadSaveFile: '{0}' is not a save record ({1}); the save is kept.",
                          Resources::PathOf(*SaveFileBytes.get()), why),
                   this);
        return;
    }
    // These bytes come from an asset and not through the session's own load, so values out of
    // range are reset here before they are saved.
    prepared->Sanitize();
    // The mutation owns a copy of the record and ignores its input, so the whole value is
    // replaced.
    SaveFileManager::Save([record = *prepared](Ref<SaveFile>& file) { file.Value = record; });
}

}  // namespace Gravik

GRAVIK_REFLECT(LoadSaveFile::SaveFileType, "LoadSaveFile.SaveFileType") {
    type.Values();
}

GRAVIK_REFLECT(LoadSaveFile, "LoadSaveFile") {
    type.Base<Behaviour>()
        .Field("FileType", &LoadSaveFile::FileType)
        .Field("SaveFileBytes", &LoadSaveFile::SaveFileBytes);
}
