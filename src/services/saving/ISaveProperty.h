#pragma once
#include <string_view>

#include "services/saving/PropertySaver.h"

namespace Gravik {

// A save action holding property savers, which the restore asks by property id.
class ISaveProperty {
public:
    virtual ~ISaveProperty() = default;
    // The saver of that id, or nullptr.
    virtual PropertySaver<>* GetPropertySaver(std::string_view propertyId) = 0;
};

}  // namespace Gravik
