#pragma once
#include <string>

#include "core/collections/ContainerType.h"
#include "services/saving/SavedValue.h"

namespace engine {
class SceneObject;
}

namespace Gravik {

// The three kinds of entry of a level's scene-object record. Each save action names its own as
// `<Action>::Data`; they live here so that the record can hold them without the components.

// A saved object made during play: its id, the container it sits under and its template's asset id.
struct SaveInstantiationData {
    std::string SaveId;
    ContainerType Container = ContainerType::Towers;
    std::string TemplateGuid;

    // The template in the resource database, or nullptr.
    engine::SceneObject* Template() const;
    bool operator==(const SaveInstantiationData&) const = default;
};

// A saved object of the level that was destroyed.
struct SaveDestructionData {
    std::string SaveId;
    bool operator==(const SaveDestructionData&) const = default;
};

// A saved property whose value differs from its default.
struct SavePropertyData {
    std::string SaveId;
    std::string PropertyId;
    SavedValue Value;
    bool operator==(const SavePropertyData& other) const {
        return SaveId == other.SaveId && PropertyId == other.PropertyId &&
               saved_value::Same(Value, other.Value);
    }
};

}  // namespace Gravik
