#include "fx/LightOffsetTypeX.h"

LightOffsetSetting LightOffsetTypeX::GetSettings(LightOffsetType) {
    return {};
}
