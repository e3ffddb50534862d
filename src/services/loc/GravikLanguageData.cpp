/*
 * Turns an action name into its term, so "Dash" is looked up as "Input/Dash".
 */
#include "services/loc/GravikLanguageData.h"

#include "services/loc/LocUtil.h"

namespace Gravik {

std::string GravikLanguageData::GetActionName(std::string_view name) const {
    return LocUtil::GetTranslation("Input/" + std::string(name)).value_or(std::string(name));
}

}  // namespace Gravik
