#include "world/LocationData.h"

#include "app/BaseDataUtility.h"
#include "app/LocUtil.h"
#include "engine/reflect/Reflect.h"

std::string LocationData::Name() const {
    return data_utility::WithoutData(name());
}

std::string LocationData::LocalizedDisplayName() const {
    return LocUtil::GetSetTranslation("Location/" + Name() + ":Title", DisplayName.value_or(""));
}

std::string LocationData::LocalizedDescription() const {
    return LocUtil::GetSetTranslation("Location/" + Name() + ":Description", Description.value_or(""));
}

GRAVIK_REFLECT(LocationData, "LocationData") {
    type.Base<engine::DataAsset>()
        .Field("DisplayName", &LocationData::DisplayName)
        .Field("Description", &LocationData::Description);
}
