#pragma once
#include <string>
#include <string_view>

#include "services/saving/ISaveProperty.h"
#include "services/saving/PropertySaver.h"
#include "services/saving/SaveAction.h"

namespace Gravik {

// Saves whether the object itself is active (its own flag, not the one inherited from parents),
// under the GUID its saver got when the component was made, which the scene keeps.
class SaveObjectActive : public SaveAction, public ISaveProperty {
public:
    SaveObjectActive();

    PropertySaver<bool> boolSaver;

    void TrySetup() override;
    void OnSaving();
    // The saver while enabled and the id is its own, else null.
    PropertySaver<>* GetPropertySaver(std::string_view propertyId) override;

    void OnDestroy() override;
};

}  // namespace Gravik
