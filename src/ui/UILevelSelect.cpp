#include "ui/UILevelSelect.h"

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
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
    std::vector<Handle<Button>> buttons;
    for (const Vector2Int& key : LevelUtility::GetLevelScenes()) {
        SceneObject* copy = Instantiate(*buttonTemplate, list.get());
        copy->SetActive(true);
        Button* button = copy->GetComponent<Button>();
        if (!button) {
            Log::Error("UI: the level button template has no Button", this);
            Object::Destroy(copy);
            return;
        }
        const int chapter = key.x, level = key.y;
        const std::string description = LevelUtility::GetLevelDescription(chapter, level).value_or("");
        const std::string name = LevelUtility::GetLevelName(chapter, level).value_or("");
        std::string label = Format("Level {0}.{1}", chapter, level);
        if (description != name) label += "  " + description;
        if (Text* text = ButtonLabel(*button)) text->SetText(label);
        button->onClick.Add(this, [chapter, level] { ScreenManager::Load(chapter, level, 0); });
        buttons.emplace_back(button);
    }
    buttons.insert(buttons.end(), menu->items.begin(), menu->items.end());
    menu->items = std::move(buttons);
    menu->SelectFirst();
}

}  // namespace Gravik

GRAVIK_REFLECT(UILevelSelect, "UILevelSelect") {
    type.Base<engine::Behaviour>()
        .Field("menu", &UILevelSelect::menu)
        .Field("buttonTemplate", &UILevelSelect::buttonTemplate)
        .Field("list", &UILevelSelect::list);
}
