#include "app/startup/GravikLogHandler.h"

#include "core/scene/SceneObjectX.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "services/settings/GravikApplicationSettings.h"

using namespace engine;

namespace Gravik {

namespace {
// Reading the version may load the settings asset, which may itself log an error.
thread_local bool gatheringInformation = false;
}  // namespace

void GravikLogHandler::Initialize() {
    LogHandler previous = Log::SetHandler({});
    if (const auto* installed = previous.target<GravikLogHandler>()) previous = installed->defaultLogHandler;
    Log::SetHandler(GravikLogHandler(std::move(previous)));
}

void GravikLogHandler::LogFormat(const LogEntry& entry) const {
    // The message arrives formatted, so a name holding "{0}" is appended as plain text.
    if (entry.type != LogType::Error) return Forward(entry);
    LogEntry withContext = entry;
    withContext.message += GetAdditionalInformation(entry.context);
    Forward(withContext);
}

void GravikLogHandler::Forward(const LogEntry& entry) const {
    if (defaultLogHandler)
        defaultLogHandler(entry);
    else
        Log::WriteDefault(entry);
}

std::string GravikLogHandler::GetAdditionalInformation(const Object* context) {
    if (gatheringInformation || !World::Current()) return {};
    gatheringInformation = true;
    // While the settings asset itself loads, its version is not known yet.
    const GravikApplicationSettings* settings = GravikApplicationSettings::InstanceUnlessLoading();
    const std::string version = settings ? settings->Version : std::string();
    const std::string scene = SceneManager::GetActiveScene().name();
    gatheringInformation = false;

    std::string path = "???";
    if (const auto* object = dynamic_cast<const SceneObject*>(context))
        path = SceneObjectX::GetPath(*object);
    else if (const auto* component = dynamic_cast<const Component*>(context))
        path = SceneObjectX::GetPath(component->sceneObject());
    return "\nAdditional info:\n - Path: " + path + "\n - Scene: " + scene + "\n - Version: " + version;
}

}  // namespace Gravik
