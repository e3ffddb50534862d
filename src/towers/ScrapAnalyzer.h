#pragma once
#include <cstdint>

#include "combat/LootTable.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneObject.h"

namespace Gravik {

class DropLoot;

// Estimates the scrap that loot holds: one draw per call.
class ScrapAnalyzer : public engine::Behaviour {
public:
    // Settings of an authoring-time analysis that the game does not run.
    int32_t iterations = 1000;
    float AverageScrapDrop = 0.0f;

    // The scrap template from the resource database, looked up again whenever the held one is gone.
    static engine::SceneObject* getScrapTemplate();

    // For each entry whose template is the scrap template and whose chance roll succeeds, its
    // amount; 0 without a table. The amount is the entry's held draw, so later drops give the same.
    static float CountScrap(const LootTable* table);
    static float CountScrap(const LootTableRef& table) { return CountScrap(table.get()); }
    static float CountScrap(const DropLoot* dropLoot);
    // The first active DropLoot in the object's hierarchy; 0 when there is none.
    static float CountScrap(const engine::SceneObject* object);

private:
    static engine::Handle<engine::SceneObject> scrapTemplate;
};

}  // namespace Gravik
