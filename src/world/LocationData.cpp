/*
 * Derives a location's translation keys from its asset name and looks up the title and description
 * with the authored texts as defaults, so renaming the asset also changes the keys.
 */
#include "world/LocationData.h"

#include "engine/reflect/Reflect.h"
#include "services/data/BaseDataUtility.h"
#include "services/loc/LocUtil.h"

using namespace Gravik;

namespace Gravik {

std::string LocationData::Name() const {
    return data_utility::WithoutData(name());
}

std::string LocationData::LocalizedDisplayName() const {
    // An asset named "ForestData" asks for "Location/Forest:Title"; an unset DisplayName becomes
    // an empty default.
    return LocUtil::GetSetTranslation("Location/" + Name() + ":Title", DisplayName.value_or(""));
}

std::string LocationData::LocalizedDescription() const {
    return LocUtil::GetSetTranslation("Location/" + Name() + ":Description", Description.value_or(""));
}

}  // namespace Gravik

GRAVIK_REFLECT(LocationData, "LocationData") {
    type.Base<engine::DataAsset>()
        .Field("DisplayName", &LocationData::DisplayName)
        .Field("Description", &LocationData::Description);
}
