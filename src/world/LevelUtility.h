#pragma once

// The registry of level scenes by chapter and level. Not filled yet: until the build's scene list is
// read, no level is known.
class LevelUtility {
public:
    static bool DoesLevelExists(int chapter, int level);
};
