#include "ai/GraphUpdater.h"

#include <memory>

#include "engine/base/Log.h"
#include "engine/path/GraphUpdate.h"
#include "engine/path/PathSystem.h"

namespace Gravik {

void GraphUpdater::SetTag(const engine::Bounds& box, AStarTag tag, bool unsetTag) {
    engine::PathSystem* paths = engine::PathSystem::active();
    if (!paths) {
        engine::Log::Error("GraphUpdater: no path-finding object in the scene; the tag is not set.");
        return;
    }
    auto update = std::make_unique<engine::GraphUpdateObject>(box);
    update->modifyTag = true;
    update->setTag = static_cast<uint32_t>(unsetTag ? AStarTag::None : tag);
    paths->UpdateGraphs(std::move(update));
}

}  // namespace Gravik
