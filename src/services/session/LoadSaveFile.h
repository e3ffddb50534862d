#pragma once
#include <cstdint>

#include "engine/assets/Asset.h"
#include "engine/base/Enum.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace Gravik {

// Replaces the progress save with a prepared record when its scene starts, so a level can be played
// from a chosen state. The record is committed and written at once.
class LoadSaveFile : public engine::Behaviour {
public:
    GRAVIK_NESTED_ENUM(SaveFileType, int32_t, (Asset, 0), (Bytes, 1));

    SaveFileType FileType = SaveFileType::Asset;
    // A save record in the serializer's byte format: a save file copied into the content as it is, or
    // the bare record.
    engine::Handle<engine::TextAsset> SaveFileBytes;

    bool isAsset() const { return FileType == SaveFileType::Asset; }
    bool isBytes() const { return FileType == SaveFileType::Bytes; }

    void Start() override;
};

}  // namespace Gravik
