/*
 * Splits a pause into a request and a later effect: Pause raises BeforePaused and queues a
 * routine, and at the end of the frame PauseAtEndOfFrame stores the input state, stops time and
 * raises Paused. Unpause undoes this through ResumeRunning, which the scene change shares. Update
 * reads the pause and back buttons, while the interface can end a pause through its own event. The
 * announced flag is static, so a Paused raised by one controller can still be answered after that
 * controller is gone.
 */
#include "app/screens/PauseGame.h"

#include "audio/GravikAudioManager.h"
#include "core/objects/Liveness.h"
#include "engine/base/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Player.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Time.h"
#include "engine/talk/TalkSystem.h"
#include "engine/ui/Views.h"
#include "fx/CameraEffectsUtility.h"
#include "services/input/ControlRemapper.h"
#include "services/input/CursorManager.h"
#include "services/input/InputConsts.h"
#include "services/input/InputManager.h"
#include "services/screens/RoutineManager.h"
#include "services/screens/ScreenManager.h"
#include "shared/EntityManager.h"
#include "shared/UIGravikPopup.h"

using namespace engine;
using namespace Gravik;

namespace Gravik {

Event<> PauseGame::BeforePaused;
Event<> PauseGame::Paused;
Event<> PauseGame::Unpaused;

// The audio manager mixes for the pause but cannot reach up to this controller.
[[maybe_unused]] static const bool pauseEventsForAudio = [] {
    // Runs during static initialization; the events are defined above in this same file, so they
    // are already constructed when their addresses are handed over.
    GravikAudioManager::InstallPauseEvents(&PauseGame::Paused, &PauseGame::Unpaused);
    return true;
}();

namespace {

void SetConversationClockPaused(bool paused) {
    talk::TalkSystem* conversations = talk::TalkSystem::Instance();
    if (!conversations) return;
    if (paused)
        conversations->Pause();
    else
        conversations->Resume();
}

}  // namespace

PauseGame* PauseGame::Instance() {
    return Liveness::IsLive(instance) ? instance.get() : nullptr;
}

bool PauseGame::IsPaused() {
    const PauseGame* controller = Instance();
    return controller && controller->isPaused;
}

void PauseGame::IsPaused(bool paused) {
    PauseGame* controller = Instance();
    if (!controller) return;
    if (paused)
        controller->Pause(true);
    else
        controller->Unpause();
}

void PauseGame::Pause(bool openMenu) {
    if (isPaused) return;
    CameraEffectsUtility::ClearCameraEffects();
    BeforePaused.Invoke();
    // The routine manager drops its work at a screen change, so a pause asked for in the frame that
    // leaves a screen does not land in the next one.
    RoutineManager::Begin(PauseLater(Handle<PauseGame>(this), openMenu));
}

Routine PauseGame::PauseLater(Handle<PauseGame> controller, bool openMenu) {
    co_await EndOfFrame{};
    if (Liveness::IsLive(controller)) controller->PauseAtEndOfFrame(openMenu);
}

void PauseGame::PauseAtEndOfFrame(bool openMenu) {
    // Two requests in one frame both get this far, since isPaused is still false at the second.
    // The later one must stop here: it would store the input already switched off as
    // wasInputEnabled, and unpausing would then leave gameplay input off.
    if (isPaused) return;
    CursorManager::Visible(true);
    // Read before the input is switched off below; a pause taken while gameplay input was already
    // off ends with it still off.
    wasInputEnabled = InputManager::IsGameplayInputEnabled();
    SetConversationClockPaused(true);
    InputManager::IsGameplayInputEnabled(false);
    Time::SetTimeScale(0.0f);
    isPaused = true;
    if (openMenu)
        if (Views* views = Views::Current()) views->SendGameEvent(openPauseMenu);
    Log::Info("PAUSE: paused");
    pauseAnnounced_ = true;
    Paused.Invoke();
}

void PauseGame::Unpause() {
    if (!isPaused || UIGravikPopup::IsPopupVisible()) return;
    UpauseInternal();
    Log::Info("PAUSE: unpaused");
    pauseAnnounced_ = false;
    Unpaused.Invoke();
}

void PauseGame::UpauseInternal() {
    ResumeRunning(wasInputEnabled);
    isPaused = false;
}

void PauseGame::ResumeRunning(bool gameplayInput) {
    CursorManager::Visible(false);
    SetConversationClockPaused(false);
    InputManager::IsGameplayInputEnabled(gameplayInput);
    Time::SetTimeScale(1.0f);
}

void PauseGame::ForceUnpause_ScreenManagerUseOnly() {
    // Input comes on whatever wasInputEnabled holds, because that value was taken on the screen
    // being left.
    ResumeRunning(true);
    if (PauseGame* controller = Instance()) controller->isPaused = false;
    // A scene change without a pause raises nothing. The flag is cleared before the event, so a
    // listener that leads back here does not raise Unpaused a second time.
    if (pauseAnnounced_) {
        pauseAnnounced_ = false;
        Log::Info("PAUSE: unpaused by the scene change");
        Unpaused.Invoke();
    }
}

bool PauseGame::CanUnpause() const {
    if (!isPaused) return false;
    // Back on the remapping screen is that screen's own.
    if (!controlMapper) controlMapper = EntityManager::Get<ControlRemapper>(0);
    if (controlMapper && controlMapper->IsOpen()) return false;
    const Views* views = Views::Current();
    if (!views) return false;
    const std::vector<View*> visible = views->VisibleViews();
    // The pause menu has to be the last visible view; with another one after it, the pause and
    // back buttons do not end the pause.
    return !visible.empty() && visible.back()->viewName == pauseViewName;
}

void PauseGame::Awake() {
    // A second controller removes itself and leaves the handle with the first; OnDestroy compares
    // before clearing for the same reason.
    if (Instance() && Instance() != this) {
        Destroy(this);
        return;
    }
    instance = this;
    if (Views* views = Views::Current())
        views->ListenGameEvent(unpauseGameEventName, this, [this] { Unpause(); });
}

void PauseGame::Start() {
    input = InputSystem::GetPlayer(0);
    // Brings the game to its running state without raising Unpaused, as no pause has been
    // announced by this step.
    UpauseInternal();
}

void PauseGame::Update() {
    if (ScreenManager::IsLoading() || UIGravikPopup::IsPopupVisible() || !input) return;
    const bool pauseDown = input->GetButtonDown(InputConsts::Action::UI_Pause);
    const bool backDown = input->GetButtonDown(InputConsts::Action::UI_Back);
    if (pauseDown && !isPaused) Pause(true);
    // Cannot close the pause requested just above: isPaused turns true only at the end of the
    // frame, so CanUnpause still answers false here.
    if ((pauseDown || backDown) && CanUnpause()) {
        if (Views* views = Views::Current()) views->SendGameEvent(closePauseMenu);
        Unpause();
    }
}

void PauseGame::OnDestroy() {
    if (instance.get() == this) instance = Handle<PauseGame>();
}

}  // namespace Gravik

GRAVIK_REFLECT(PauseGame, "PauseGame") {
    type.Base<engine::Behaviour>();
}
