#include "services/screens/GameScreen.h"

#include "engine/reflect/Reflect.h"

using namespace Gravik;

GRAVIK_REFLECT(GameScreen, "GameScreen") {
    type.Values({{"MainMenuScene", GameScreen::MainMenuScene},
                 {"TutorialScene", GameScreen::TutorialScene},
                 {"LevelScene", GameScreen::LevelScene},
                 {"LevelSelectScene", GameScreen::LevelSelectScene},
                 {"IntroBackstoryScene", GameScreen::IntroBackstoryScene},
                 {"GravikShockedScene", GameScreen::GravikShockedScene}});
}
