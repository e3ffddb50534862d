/*
 * Builds translation terms from an artifact's Upgrade value and hands the asset's own texts along
 * as the fallback.
 */
#include "services/data/ArtifactData.h"

#include "core/collections/EnumUtility.h"
#include "engine/base/Format.h"
#include "engine/reflect/Reflect.h"
#include "services/data/BaseDataUtility.h"
#include "services/loc/LocUtil.h"

using namespace Gravik;

namespace Gravik {

namespace {
// Hero_Boots with "Title" gives "Artifact/Hero_Boots:Title", so renaming an enum value also
// changes the term its translations are found under. A value without a name leaves that part
// empty.
std::string TermOf(UpgradeType upgrade, const char* part) {
    return engine::Format("Artifact/{0}:{1}", EnumUtility::GetName(upgrade).value_or(""), part);
}
}  // namespace

std::string ArtifactData::Name() const {
    return data_utility::WithoutData(name());
}

std::string ArtifactData::LocalizedDisplayName() const {
    // An unset DisplayName becomes an empty fallback text.
    return LocUtil::GetSetTranslation(TermOf(Upgrade, "Title"), DisplayName.value_or(""));
}

std::string ArtifactData::LocalizedDescription() const {
    return LocUtil::GetSetTranslation(TermOf(Upgrade, "Description"), Description.value_or(""));
}

}  // namespace Gravik

GRAVIK_REFLECT(ArtifactData, "ArtifactData") {
    type.Base<engine::DataAsset>()
        .Field("DisplayName", &ArtifactData::DisplayName)
        .Field("Description", &ArtifactData::Description)
        .Field("ThumbnailSprite", &ArtifactData::ThumbnailSprite)
        .Field("Upgrade", &ArtifactData::Upgrade);
}
