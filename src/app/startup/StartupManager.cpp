#include "app/startup/StartupManager.h"

#include "app/startup/GravikLogHandler.h"
#include "engine/app/Application.h"
#include "engine/physics/Physics2D.h"
#include "engine/reflect/Reflect.h"
#include "services/settings/SettingsManager.h"

using namespace engine;
using namespace Gravik;

namespace Gravik {

void StartupManager::Initialize() {
    SingletonBehaviour<StartupManager>::Initialize();
    GravikLogHandler::Initialize();
    // Before the scene's first physics step, so that no trigger meets a layer it should not.
    Physics2D::LoadLayerCollisions();
}

void StartupManager::Start() {
    if (&Instance() != this) return;
    Application::SetTargetFrameRate(TargetFrameRate);
    SettingsManager::ValidateResolution();
    SettingsManager::StateUpdated().Add(this, &StartupManager::OnSettingsUpdated);
    subscribed_ = true;
    // Reading the view loads the settings file.
    (void)SettingsManager::ReadOnlyState();
    SettingsManager::RefreshResolution();
}

void StartupManager::OnDestroy() {
    if (subscribed_) SettingsManager::StateUpdated().Remove(this, &StartupManager::OnSettingsUpdated);
}

void StartupManager::OnSettingsUpdated(Settings) {
    SettingsManager::RefreshResolution();
}

}  // namespace Gravik

GRAVIK_REFLECT(StartupManager, "StartupManager") {
    type.Base<engine::Behaviour>();
}
