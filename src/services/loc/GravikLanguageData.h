#pragma once
#include <string>
#include <string_view>

#include "engine/scene/Handle.h"
#include "services/loc/ControlRemapLanguageUtility.h"

namespace Gravik {

// The control-remapping screen's texts: its own from the language data in use, the action names
// from the game's terms in the current language.
class GravikLanguageData {
public:
    // The language name last applied.
    std::string CurrentLanguageName;
    engine::Handle<ControlRemapLanguageData> CurrentLanguage;

    // The translation of "Input/<name>"; the name itself when the translation is empty (a term no
    // source has shows as the term, with a log line).
    std::string GetActionName(std::string_view name) const;
};

}  // namespace Gravik
