#pragma once
#include <optional>
#include <string>

#include "engine/assets/Asset.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Handle.h"
#include "shared/UpgradeType.h"

namespace Gravik {

// An upgrade shown to the player as an item (the hero's, found in levels or given by progress):
// the texts and picture of its popup.
class ArtifactData : public engine::DataAsset {
public:
    std::optional<std::string> DisplayName;
    std::optional<std::string> Description;
    engine::Handle<engine::Sprite> ThumbnailSprite;
    // The upgrade the artifact stands for.
    UpgradeType Upgrade = UpgradeType::Hero_Boots;

    // The asset's name without "Data".
    std::string Name() const;
    // The terms "Artifact/<Upgrade>:Title" and ":Description" in the current language, else the
    // plain texts.
    std::string LocalizedDisplayName() const;
    std::string LocalizedDescription() const;
};

}  // namespace Gravik
