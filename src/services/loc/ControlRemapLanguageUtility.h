#pragma once
#include <string>

#include "engine/assets/Asset.h"
#include "services/data/BaseDataUtility.h"
#include "services/loc/LanguageConsts.h"

namespace Gravik {

// The control-remapping screen's own texts in one language. Action names are not here: the screen
// takes them from the game's terms ("Input/<name>").
class ControlRemapLanguageData : public engine::DataAsset {
public:
    std::string Title;
    std::string RestoreDefaults;
    std::string Done;
    std::string PressAKey;
};

// A language's remapping texts at "Data/ControlRemapLanguages/<Langauge value>Data". A language
// name is matched as object names are, so "Simplified Chinese" and "Traditional Chinese" find the
// Chinese texts.
class ControlRemapLanguageUtility
    : public BaseDataUtility<ControlRemapLanguageUtility, ControlRemapLanguageData,
                             LanguageConsts::Langauge> {
protected:
    std::string dataPath() const override { return "ControlRemapLanguages"; }
};

}  // namespace Gravik
