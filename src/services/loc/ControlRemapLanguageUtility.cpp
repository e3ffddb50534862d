/*
 * Registers the language asset's four texts by name for the reflection system; a text added to the
 * class needs its own line here.
 */
#include "services/loc/ControlRemapLanguageUtility.h"

#include "engine/reflect/Reflect.h"

using namespace Gravik;

GRAVIK_REFLECT(ControlRemapLanguageData, "ControlRemapLanguageData") {
    type.Base<engine::DataAsset>()
        .Field("Title", &ControlRemapLanguageData::Title)
        .Field("RestoreDefaults", &ControlRemapLanguageData::RestoreDefaults)
        .Field("Done", &ControlRemapLanguageData::Done)
        .Field("PressAKey", &ControlRemapLanguageData::PressAKey);
}
