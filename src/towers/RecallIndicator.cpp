/*
 * Switches a tower's marker object on and off, and stays registered with EntityManager from Awake
 * until OnDestroy so that other code can look it up. Both switches do nothing once the Indicator
 * handle is empty.
 */
#include "towers/RecallIndicator.h"

#include "engine/reflect/Reflect.h"
#include "shared/EntityManager.h"

using namespace Gravik;

namespace Gravik {

void RecallIndicator::Highlight() {
    if (engine::SceneObject* indicator = Indicator.get()) indicator->SetActive(true);
}

void RecallIndicator::Unhighlight() {
    if (engine::SceneObject* indicator = Indicator.get()) indicator->SetActive(false);
}

void RecallIndicator::Awake() {
    EntityManager::Register<RecallIndicator>(this);
}

void RecallIndicator::OnDestroy() {
    EntityManager::Unregister<RecallIndicator>(this);
}

}  // namespace Gravik

GRAVIK_REFLECT(Gravik::RecallIndicator, "RecallIndicator") {
    type.Base<engine::Behaviour>().Field("Indicator", &RecallIndicator::Indicator);
}
