#pragma once
#include <optional>
#include <string>

#include "engine/assets/Asset.h"

namespace Gravik {

// A named place of the world: its title and description, localized by the asset's name.
class LocationData : public engine::DataAsset {
public:
    std::optional<std::string> DisplayName;
    std::optional<std::string> Description;

    // The asset's name with every "Data" removed.
    std::string Name() const;
    // "Location/<Name>:Title", with DisplayName as the default text.
    std::string LocalizedDisplayName() const;
    // "Location/<Name>:Description", with Description as the default text.
    std::string LocalizedDescription() const;
};

}  // namespace Gravik
