/*
 * Adds up the scrap a loot table yields for one round of chance rolls. The overloads for an object
 * and a DropLoot only find the table and pass it on, and a missing link at any step gives 0. The
 * template that identifies scrap is kept in a static handle shared by all callers.
 */
#include "towers/ScrapAnalyzer.h"

#include "combat/DefaultLootTables.h"
#include "combat/DropLoot.h"
#include "core/values/NumberX.h"
#include "engine/reflect/Reflect.h"
#include "services/saving/ResourceDatabase.h"

using namespace engine;
using namespace Gravik;

GRAVIK_REFLECT(ScrapAnalyzer, "ScrapAnalyzer") {
    type.Base<Behaviour>()
        .Field("iterations", &ScrapAnalyzer::iterations)
        .Field("AverageScrapDrop", &ScrapAnalyzer::AverageScrapDrop);
}

namespace Gravik {

Handle<SceneObject> ScrapAnalyzer::scrapTemplate;

SceneObject* ScrapAnalyzer::getScrapTemplate() {
    if (SceneObject* held = scrapTemplate.get()) return held;
    scrapTemplate = ResourceDatabase::GetResourceByGuid<SceneObject>(DefaultLootTables::scrapTemplateGuid);
    return scrapTemplate.get();
}

float ScrapAnalyzer::CountScrap(const LootTable* table) {
    if (!table) return 0.0f;
    SceneObject* scrap = getScrapTemplate();
    if (!scrap) return 0.0f;
    float count = 0.0f;
    for (const auto& drop : table->LootDrops) {
        // Scrap is recognised by object identity, so a separate copy of the template would not
        // count.
        if (!drop || drop->LootTemplate.get() != scrap) continue;
        // If entries of 3 and 5 scrap roll a success and a failure, the result is 3; another call
        // may give 0, 5 or 8.
        if (NumberX::Roll(drop->Chance)) count += static_cast<float>(drop->Amount.Value());
    }
    return count;
}

float ScrapAnalyzer::CountScrap(const DropLoot* dropLoot) {
    return dropLoot ? CountScrap(dropLoot->LootTable) : 0.0f;
}

float ScrapAnalyzer::CountScrap(const SceneObject* object) {
    if (!object) return 0.0f;
    return CountScrap(object->GetComponentInChildren<DropLoot>(false));
}

}  // namespace Gravik
