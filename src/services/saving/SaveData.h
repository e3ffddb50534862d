#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "services/saving/SaveRecords.h"

namespace Gravik {

// What changed in a level since it was loaded from its authored state. It travels as JSON text
// inside the save record: {"Instantiations": [...], "Destructions": [...], "Properties": [...]}, each
// entry an object of its record's fields, and each property value an object with one key naming
// its kind: {"int": 3}, {"float": 1.5}, {"bool": true}, {"string": "x"}, {"Vector3": [x, y, z]},
// {"Quaternion": [x, y, z, w]}.
class SaveData {
public:
    std::vector<SaveInstantiationData> Instantiations;
    std::vector<SaveDestructionData> Destructions;
    std::vector<SavePropertyData> Properties;

    void Clear();
    bool IsEmpty() const { return Instantiations.empty() && Destructions.empty() && Properties.empty(); }

    std::string ToJson() const;
    // Empty or absent text is an empty record. Text that is not a record logs one error naming the
    // source and gives an empty record; an entry that cannot be read (a value of an unknown kind,
    // a container that does not exist, a missing key) logs one error with its path and is left
    // out; a key the record does not know warns with its path.
    static SaveData FromJson(std::string_view text, std::string_view source);

    bool operator==(const SaveData&) const = default;
};

}  // namespace Gravik
