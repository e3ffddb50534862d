/*
 * Gives every offset type the same default setting, ignoring its argument.
 */
#include "fx/LightOffsetTypeX.h"

namespace Gravik {

LightOffsetSetting LightOffsetTypeX::GetSettings(LightOffsetType) {
    return {};
}

}  // namespace Gravik
