/*
 * Brings the stored display options to the screen. ValidateResolution may rewrite the record while
 * RefreshResolution only reads it, so a corrected size reaches the screen only when the refresh
 * follows the validation.
 */
#include "services/settings/SettingsManager.h"

#include "engine/base/Log.h"
#include "services/settings/ApplicationUtility.h"
#include "services/settings/ResolutionUtility.h"

namespace Gravik {

void SettingsManager::ValidateResolution() {
    const auto& offered = engine::Screen::resolutions();
    if (offered.empty()) return;
    // Refresh rates are not compared, so a stored 1920 x 1080 matches an offered one at 144 Hz and
    // nothing is written.
    if (ResolutionUtility::IndexOf(offered, ReadOnlyState().Resolution()) >= 0) return;
    Save([](Ref<Settings>& settings) { settings.Value.ResetResolution(); });
}

void SettingsManager::RefreshResolution() {
    using engine::FullScreenMode;
    using engine::Screen;
    // Mobile ignores the stored options: full screen, landscape, at the screen's present size.
    if (ApplicationUtility::IsMobilePlatform()) {
        Screen::SetFullScreen(true);
        Screen::SetFullScreenMode(FullScreenMode::ExclusiveFullScreen);
        Screen::SetOrientation(engine::ScreenOrientation::LandscapeLeft);
        Screen::SetResolution(Screen::width(), Screen::height(), true);
        return;
    }
    const Settings settings = ReadOnlyState();
    Screen::SetFullScreen(settings.Fullscreen);
    Screen::SetFullScreenMode(settings.Fullscreen ? FullScreenMode::ExclusiveFullScreen
                                                  : FullScreenMode::Windowed);
    const engine::Resolution size = settings.Resolution();
    // Full-screen state and mode are already applied here; only the size is left alone.
    if (size.width < 1 || size.height < 1) {
        engine::Log::Warning("SETTINGS: no screen resolution is stored; the screen keeps its size.");
        return;
    }
    Screen::SetResolution(size.width, size.height, settings.Fullscreen);
}

}  // namespace Gravik
