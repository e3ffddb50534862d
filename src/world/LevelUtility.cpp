/*
 * Answers false for every chapter and level, ignoring both arguments.
 */
#include "world/LevelUtility.h"

bool LevelUtility::DoesLevelExists(int /*chapter*/, int /*level*/) {
    return false;
}
