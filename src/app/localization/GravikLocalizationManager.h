#pragma once
#include "core/objects/SingletonBehaviour.h"
#include "engine/scene/Handle.h"
#include "services/input/ControlRemapper.h"
#include "services/screens/GameScreen.h"
#include "services/settings/Settings.h"

namespace Gravik {

// Applies the settings' language to the localization library, the conversation library and the
// control-remapping screen at start, on every settings change and after every scene load. The library starts
// in the settings' language; the manager pushes it first one second after start (or at an earlier change that
// finds another language); after that only a real change is pushed. The translations come from the game's
// language source in the content; no update is ever fetched from elsewhere.
class GravikLocalizationManager : public SingletonBehaviour<GravikLocalizationManager> {
public:
    // The game's language source under content/Resources.
    static constexpr const char* SourcePath = "Loc/GravikTerms";

    engine::Handle<ControlRemapper> controlRemapper;
    bool hasStarted = false;
    bool firstTime = true;

    void Refresh(const Settings& settings, bool force);
    // With the settings session's view.
    void Refresh(bool force);
    // The settings' StateUpdated handler.
    void Refresh(Settings settings);
    void OnScreenLoaded(GameScreen screen);
    // The remapping screen registered for entity 0, kept once found; null while there is none.
    ControlRemapper* getControlRemapper();

protected:
    void Initialize() override;
    void Start() override;
    void OnDestroy() override;
};

}  // namespace Gravik
