#pragma once
#include <memory>
#include <string_view>

#include "engine/base/Quaternion.h"
#include "engine/base/Vector3.h"
#include "services/saving/ISaveProperty.h"
#include "services/saving/PropertySaver.h"
#include "services/saving/SaveAction.h"

namespace Gravik {

// Saves the object's world position, world rotation and local scale, each when its switch is on,
// under the property ids "p", "r" and "s".
class SaveTransform : public SaveAction, public ISaveProperty {
public:
    static constexpr const char* positionId = "p";
    static constexpr const char* rotationId = "r";
    static constexpr const char* scaleId = "s";

    bool SavePosition = true;
    bool SaveRotation = false;
    bool SaveScale = false;
    std::unique_ptr<PropertySaver<engine::Vector3>> positionSaver;
    std::unique_ptr<PropertySaver<engine::Quaternion>> rotationSaver;
    std::unique_ptr<PropertySaver<engine::Vector3>> scaleSaver;

    // Makes the savers of the switches that are on, once each.
    void TryInitialize();
    void TrySetup() override;
    void OnSaving();
    void TrySaveProperty(const PropertySaver<>& saver, const char* propertyId);
    // Null while disabled; "p", "r", "s" give their saver when it was made.
    PropertySaver<>* GetPropertySaver(std::string_view propertyId) override;

    void OnDestroy() override;
};

}  // namespace Gravik
