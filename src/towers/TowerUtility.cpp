/*
 * Answers no for any id, without looking at it.
 */
#include "towers/TowerUtility.h"

bool TowerUtility::IsTurret(int32_t) {
    return false;
}
