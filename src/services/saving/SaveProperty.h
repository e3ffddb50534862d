#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "services/saving/ISaveProperty.h"
#include "services/saving/PropertySaver.h"
#include "services/saving/SaveAction.h"

namespace Gravik {

// The general property-saving action: components of the object register savers of their own
// properties on it, under "<their type name>.<property name>", before the object's Saver is set up.
class SaveProperty : public SaveAction, public ISaveProperty {
public:
    template <typename T = void>
    using PropertySaver = Gravik::PropertySaver<T>;
    template <typename T>
    using List = std::vector<std::unique_ptr<PropertySaver<T>>>;

    List<int32_t> IntProperties;
    List<float> FloatProperties;
    List<std::string> StringProperties;
    List<bool> BoolProperties;

    // Each replaces the savers of its list that have the new one's id and appends it last. A saver
    // added after set-up takes its default at once, as if it had been there.
    void TryAddIntProperty(PropertySaver<int32_t> saver) { Add(IntProperties, std::move(saver)); }
    void TryAddFloatProperty(PropertySaver<float> saver) { Add(FloatProperties, std::move(saver)); }
    void TryAddStringProperty(PropertySaver<std::string> saver) { Add(StringProperties, std::move(saver)); }
    void TryAddBoolProperty(PropertySaver<bool> saver) { Add(BoolProperties, std::move(saver)); }
    void TryRemoveIntProperty(std::string_view propertyId) { Remove(IntProperties, propertyId); }
    void TryRemoveFloatProperty(std::string_view propertyId) { Remove(FloatProperties, propertyId); }
    void TryRemoveStringProperty(std::string_view propertyId) { Remove(StringProperties, propertyId); }
    void TryRemoveBoolProperty(std::string_view propertyId) { Remove(BoolProperties, propertyId); }

    // Null while disabled; else the first saver of that id, in the lists' order int, float, text, bool.
    PropertySaver<>* GetPropertySaver(std::string_view propertyId) override;
    void TrySetup() override;
    void OnSaving();

    // Authoring check: a saver without getter or setter is an error naming it and the object.
    void Validate();

    void OnDestroy() override;

private:
    template <typename T>
    void Add(List<T>& list, PropertySaver<T> saver) {
        Remove(list, saver.PropertyId);
        if (isSetup) CaptureDefault(saver);
        list.push_back(std::make_unique<PropertySaver<T>>(std::move(saver)));
    }
    template <typename T>
    static void Remove(List<T>& list, std::string_view propertyId) {
        std::erase_if(list, [&](const auto& s) { return s->PropertyId == propertyId; });
    }
    template <typename T>
    void SaveChanged(const List<T>& list);
};

}  // namespace Gravik
