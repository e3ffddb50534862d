#pragma once
#include "app/GameScreen.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Event.h"

// Owns every scene change. For now only the announcement that a screen is being left: raised with
// the previous screen after the loading views are shown and before the next scene's load starts.
class ScreenManager : public engine::Behaviour {
public:
    static engine::Event<GameScreen> ScreenUnloaded;
};
