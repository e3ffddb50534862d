/*
 * Builds the level buttons at start and hands them to the menu, which then drives them like its
 * own. Each registered level gives one copy of the template, a title and a click handler. The
 * menu's items are replaced only after all the copies have been made, so an error on the way
 * leaves them as they were.
 */
#include "ui/UILevelSelect.h"

#include "engine/base/Log.h"
#include "engine/loc/Localization.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Selectable.h"
#include "services/loc/LocalizationTerms.h"
#include "services/screens/LevelUtility.h"
#include "services/screens/ScreenManager.h"
#include "ui/UIMenu.h"

using namespace engine;
using namespace Gravik;

namespace Gravik {

void UILevelSelect::Start() {
    if (!buttonTemplate || !list || !menu) {
        Log::Error("UI: the level select needs its menu, button template and list", this);
        return;
    }
    // Its size is also the next sibling place: with two buttons made, the third goes to index 2
    // and the list's own children move down.
    std::vector<Handle<Button>> buttons;
    for (const Vector2Int& key : LevelUtility::GetLevelScenes()) {
        SceneObject* copy = Instantiate(*buttonTemplate, list.get());
        // Above what the list holds already (its back button).
        copy->transform().SetSiblingIndex(static_cast<int>(buttons.size()));
        copy->SetActive(true);
        Button* button = copy->GetComponent<Button>();
        if (!button) {
            Log::Error("UI: the level button template has no Button", this);
            Object::Destroy(copy);
            return;
        }
        const int chapter = key.x, level = key.y;
        if (LocalizedText* label = copy->GetComponentInChildren<LocalizedText>(true))
            label->SetTerm(
                LocalizationTerms::LevelTitle(LevelUtility::GetLevelName(chapter, level).value_or("")));
        // Chapter and level are captured by value, because the handler runs long after the loop
        // has ended.
        button->onClick.Add(this, [chapter, level] { ScreenManager::Load(chapter, level, 0); });
        buttons.emplace_back(button);
    }
    buttons.insert(buttons.end(), menu->items.begin(), menu->items.end());
    menu->items = std::move(buttons);
    // Has to follow the change of items, since it searches them from the front: the first usable
    // level button wins over the back button.
    menu->SelectFirst();
}

}  // namespace Gravik

GRAVIK_REFLECT(UILevelSelect, "UILevelSelect") {
    type.Base<engine::Behaviour>()
        .Field("menu", &UILevelSelect::menu)
        .Field("buttonTemplate", &UILevelSelect::buttonTemplate)
        .Field("list", &UILevelSelect::list);
}
