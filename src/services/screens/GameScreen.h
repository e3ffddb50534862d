#pragma once
#include <cstdint>

#include "engine/base/Enum.h"

namespace Gravik {

// A screen kind; every screen but LevelScene is a scene named exactly like its value.
GRAVIK_ENUM(GameScreen, int32_t, (MainMenuScene, 0), (TutorialScene, 1), (LevelScene, 2),
            (LevelSelectScene, 3), (IntroBackstoryScene, 4), (GravikShockedScene, 5));

}  // namespace Gravik
