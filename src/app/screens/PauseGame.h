#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/scene/Event.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Routine.h"

namespace engine {
class Player;
}

namespace Gravik {

class ControlRemapper;

// The pause controller: stops game time and gameplay input, pauses the conversation clock and asks
// the interface for the pause menu; undoes all of it when the menu closes. One lives at a time.
class PauseGame : public engine::Behaviour {
public:
    static constexpr const char* pauseViewName = "Pause Menu";
    static constexpr const char* openPauseMenu = "OpenPauseMenu";
    static constexpr const char* closePauseMenu = "ClosePauseMenu";
    static constexpr const char* unpauseGameEventName = "UnpauseGame";

    static engine::Event<> BeforePaused;
    static engine::Event<> Paused;
    static engine::Event<> Unpaused;

    // The live controller, or null.
    static PauseGame* Instance();
    // False while no controller lives.
    static bool IsPaused();
    static void IsPaused(bool paused);

    // Takes effect at the end of the frame; ignored while paused.
    void Pause(bool openPauseMenu);
    // Refused (silently) while a popup is visible.
    void Unpause();
    bool CanUnpause() const;

    // After a scene change: the game runs, gameplay input on. A pause the change cut short (the pause
    // menu's restart or exit) ends too: a surviving controller stops reporting it, and Unpaused is
    // raised for it, so that what stopped on Paused starts again.
    static void ForceUnpause_ScreenManagerUseOnly();

    engine::Player* input = nullptr;
    bool isPaused = false;
    bool wasInputEnabled = true;
    // The control-remapping screen (registered for entity 0), found on first need and kept.
    mutable engine::Handle<ControlRemapper> controlMapper;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    static engine::Routine PauseLater(engine::Handle<PauseGame> controller, bool openMenu);
    void PauseAtEndOfFrame(bool openMenu);
    void UpauseInternal();
    static void ResumeRunning(bool gameplayInput);

    static inline engine::Handle<PauseGame> instance;
    // Paused was raised and Unpaused not since, whichever controller raised it.
    static inline bool pauseAnnounced_ = false;
};

}  // namespace Gravik
