#pragma once
#include "core/objects/SingletonBehaviour.h"
#include "services/settings/Settings.h"

namespace Gravik {

// Starts the process-wide services from the first scene: the log handler, the frame rate and the
// screen resolution from the settings file, re-applied on every settings change.
class StartupManager : public SingletonBehaviour<StartupManager> {
public:
    static constexpr int TargetFrameRate = 300;

    void Start() override;
    void OnDestroy() override;

protected:
    void Initialize() override;

private:
    void OnSettingsUpdated(Settings settings);
    bool subscribed_ = false;
};

}  // namespace Gravik
