#include "app/localization/GravikLocalizationManager.h"

#include "core/scene/ComponentX.h"
#include "engine/loc/Localization.h"
#include "engine/reflect/Reflect.h"
#include "engine/talk/TalkSystem.h"
#include "services/loc/ControlRemapLanguageUtility.h"
#include "services/screens/ScreenManager.h"
#include "services/settings/SettingsManager.h"
#include "shared/EntityManager.h"

using engine::Localization;
using namespace Gravik;

namespace Gravik {

namespace {
constexpr float kForcedRefreshDelay = 1.0f;
using SettingsHandler = void (GravikLocalizationManager::*)(Settings);
constexpr SettingsHandler kOnSettings = &GravikLocalizationManager::Refresh;
}  // namespace

void GravikLocalizationManager::Initialize() {
    SingletonBehaviour<GravikLocalizationManager>::Initialize();
    // A duplicate under a later managers' root is on its way out; the sources stay as they are.
    if (sceneObject().IsDestroyed()) return;
    Localization::ClearSources();
    Localization::AddSource(engine::LanguageSource::Load(SourcePath));
    // The library starts in the settings' language, as one that remembers its language would: the
    // first frames show it too, not the source's default until the first push.
    const std::string language = SettingsManager::ReadOnlyState().Language();
    if (Localization::HasLanguage(language)) Localization::SetCurrentLanguage(language);
}

void GravikLocalizationManager::Start() {
    SettingsManager::StateUpdated().Add(this, kOnSettings);
    ScreenManager::ScreenLoaded.Add(this, &GravikLocalizationManager::OnScreenLoaded);
    Refresh(true);
    ComponentX::DoIn(
        this, [this](const CallArgs&) { Refresh(true); }, kForcedRefreshDelay);
    hasStarted = true;
}

void GravikLocalizationManager::OnDestroy() {
    SettingsManager::StateUpdated().Remove(this, kOnSettings);
    ScreenManager::ScreenLoaded.Remove(this, &GravikLocalizationManager::OnScreenLoaded);
}

void GravikLocalizationManager::OnScreenLoaded(GameScreen) {
    Refresh(false);
}

void GravikLocalizationManager::Refresh(bool force) {
    Refresh(SettingsManager::ReadOnlyState(), force);
}

void GravikLocalizationManager::Refresh(Settings settings) {
    Refresh(settings, false);
}

void GravikLocalizationManager::Refresh(const Settings& settings, bool force) {
    const std::string language = settings.Language();
    const bool changed = Localization::currentLanguage() != language && Localization::HasLanguage(language);
    if (hasStarted && (force || changed)) {
        Localization::SetCurrentLanguage(language);
        // The first push is where a remote update of the translations would run; this build has
        // none, so the content's source is all there is.
        if (firstTime)
            firstTime = false;
        else
            Localization::LocalizeAll();
    }
    if (engine::talk::TalkSystem* talk = engine::talk::TalkSystem::Instance())
        talk->SetLanguage(SettingsManager::ReadOnlyState().LanguageLocale.value_or(""));

    ControlRemapper* remapper = getControlRemapper();
    if (!remapper) return;
    GravikLanguageData& remapLanguage = remapper->language;
    if (!force && remapLanguage.CurrentLanguageName == language) return;
    remapLanguage.CurrentLanguage = ControlRemapLanguageUtility::Instance().GetData(language);
    remapLanguage.CurrentLanguageName = language;
    remapper->Reset();
}

ControlRemapper* GravikLocalizationManager::getControlRemapper() {
    if (!controlRemapper) controlRemapper = EntityManager::Get<ControlRemapper>(0);
    return controlRemapper.get();
}

}  // namespace Gravik

GRAVIK_REFLECT(GravikLocalizationManager, "GravikLocalizationManager") {
    type.Base<engine::Behaviour>();
}
