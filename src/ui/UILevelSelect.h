#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace Gravik {

class UIMenu;

// One button per registered level, made from a template under a list (above what the list holds),
// each labelled with its level's title term and starting its level at checkpoint 0; the menu's items
// are the level buttons, then the menu's own (a back button).
class UILevelSelect : public engine::Behaviour {
public:
    engine::Handle<UIMenu> menu;
    engine::Handle<engine::SceneObject> buttonTemplate;
    engine::Handle<engine::Transform> list;

    void Start() override;
};

}  // namespace Gravik
