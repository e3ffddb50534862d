#pragma once
#include "app/GameScreen.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Event.h"

// Owns every scene change. For now only the announcements: ScreenUnloaded with the previous screen
// after the loading views are shown and before the next scene's load starts, ScreenLoaded with the
// new screen once it is loaded.
class ScreenManager : public engine::Behaviour {
public:
    static engine::Event<GameScreen> ScreenUnloaded;
    static engine::Event<GameScreen> ScreenLoaded;
};
