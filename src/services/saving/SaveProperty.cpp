/*
 * Keeps typed savers in four lists and turns those whose value changed into property entries of
 * the manager's record. Set-up subscribes to the manager's Saving event and takes the defaults;
 * each snapshot then raises OnSaving, which compares and appends. On a restore the manager asks
 * for a saver by id and writes the stored value through its setter.
 */
#include "services/saving/SaveProperty.h"

#include "core/scene/SceneObjectX.h"
#include "engine/base/Log.h"
#include "engine/reflect/Reflect.h"
#include "services/saving/SaveManager.h"
#include "services/saving/Saver.h"

using namespace engine;
using namespace Gravik;

namespace Gravik {

namespace {

template <typename T>
PropertySaver<>* Find(const SaveProperty::List<T>& list, std::string_view propertyId) {
    for (const auto& saver : list)
        if (saver->PropertyId == propertyId) return saver.get();
    return nullptr;
}

}  // namespace

PropertySaver<>* SaveProperty::GetPropertySaver(std::string_view propertyId) {
    if (!enabled()) return nullptr;
    if (auto* s = Find(IntProperties, propertyId)) return s;
    if (auto* s = Find(FloatProperties, propertyId)) return s;
    if (auto* s = Find(StringProperties, propertyId)) return s;
    return Find(BoolProperties, propertyId);
}

void SaveProperty::TrySetup() {
    if (!enabled() || isSetup) return;
    SaveAction::TrySetup();
    SaveManager::AddSaving(this, &SaveProperty::OnSaving);
    // The values held now are the baseline for later comparisons. Savers added after set-up miss
    // these loops, so Add captures theirs.
    for (auto& s : IntProperties) CaptureDefault(*s);
    for (auto& s : FloatProperties) CaptureDefault(*s);
    for (auto& s : StringProperties) CaptureDefault(*s);
    for (auto& s : BoolProperties) CaptureDefault(*s);
}

template <typename T>
void SaveProperty::SaveChanged(const List<T>& list) {
    // An action disabled after set-up stays subscribed but adds nothing. As a snapshot clears the
    // property entries first, its earlier ones are gone from the record too.
    if (!enabled() || list.empty()) return;
    Saver* owner = saver();
    SaveManager* manager = SaveManager::Current();
    if (!owner || !manager) return;
    for (const auto& s : list) {
        // With a default of 3, a current 5 is stored as an int entry of 5, while a current 3
        // leaves no entry and the object keeps its authored value on load.
        if (!s->HasPropertyChanged()) continue;
        const SavedValue value = s->WeakGetter()();
        if (SaveManager::EnableLogs())
            Log::Info(Format("Saving {0} property: {1} | Value: {2}", s->PropertyType(),
                             SceneObjectX::GetPath(sceneObject()), saved_value::ToText(value)),
                      &sceneObject());
        manager->SaveData.Properties.push_back({owner->SaveId(), s->PropertyId, value});
    }
}

void SaveProperty::OnSaving() {
    if (IsDestroyed()) return;
    SaveChanged(IntProperties);
    SaveChanged(FloatProperties);
    SaveChanged(StringProperties);
    SaveChanged(BoolProperties);
}

void SaveProperty::Validate() {
    // Generic because the four lists have different element types. It only logs; a faulty saver
    // stays in its list.
    auto check = [this](const auto& list) {
        for (const auto& s : list)
            if (!s->Getter || !s->Setter)
                Log::Error("Getter or Setter is null for PropertySaver with id '" + s->PropertyId +
                               "'\n - Path: " + SceneObjectX::GetPath(sceneObject()),
                           this);
    };
    check(IntProperties);
    check(FloatProperties);
    check(BoolProperties);
    check(StringProperties);
}

void SaveProperty::OnDestroy() {
    // The manager's event holds a pointer to this component, so it must be dropped before the
    // component goes.
    SaveManager::RemoveSaving(this, &SaveProperty::OnSaving);
}

}  // namespace Gravik

GRAVIK_REFLECT_INTERFACE(ISaveProperty, "ISaveProperty");

GRAVIK_REFLECT(SaveProperty, "SaveProperty") {
    type.Base<SaveAction>().Interface<ISaveProperty>();
}
