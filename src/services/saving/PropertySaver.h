#pragma once
#include <functional>
#include <string>
#include <utility>

#include "engine/base/Guid.h"
#include "engine/base/Log.h"
#include "services/saving/SavedValue.h"

namespace Gravik {

template <typename T = void>
class PropertySaver;

// One saved property: an id, and the property's getter and setter with its default value, the
// value it had when the saver was set up. Named SaveProperty::PropertySaver<> (the base) and
// SaveProperty::PropertySaver<T> in use.
template <>
class PropertySaver<void> {
public:
    // A fresh GUID, which the registering code usually replaces.
    std::string PropertyId = engine::Guid::NewGuid().ToString();

    virtual ~PropertySaver() = default;

    // The current value; only called after HasPropertyChanged, which reports a missing getter.
    virtual std::function<SavedValue()> WeakGetter() const = 0;
    // Null without a setter. The procedure answers false, setting nothing, for a value of another
    // kind than the property's.
    virtual std::function<bool(const SavedValue&)> WeakSetter() const = 0;
    virtual SavedValue WeakDefaultValue() const = 0;
    // Captures the default once; without a getter nothing is captured, so a later call still can.
    virtual void UpdateDefaultValue() = 0;
    virtual bool HasPropertyChanged() const = 0;

    // For the property of an object made during play: the restore makes the object from its
    // template, so the value counts as changed whatever it was when the object was made.
    void MarkAlwaysChanged() { alwaysChanged = true; }

    // The name of the property's kind ("int", "Vector3", ...).
    std::string PropertyType() const { return saved_value::KindName(WeakDefaultValue()); }

protected:
    PropertySaver() = default;
    PropertySaver(const PropertySaver&) = default;
    PropertySaver& operator=(const PropertySaver&) = default;

    bool alwaysChanged = false;
};

template <typename T>
class PropertySaver : public PropertySaver<void> {
public:
    std::function<T()> Getter;
    std::function<void(T)> Setter;
    T DefaultValue{};
    bool hasUpdatedDefaultValue = false;

    PropertySaver() = default;
    PropertySaver(std::string propertyId, std::function<T()> getter, std::function<void(T)> setter)
        : Getter(std::move(getter)), Setter(std::move(setter)) {
        PropertyId = std::move(propertyId);
    }

    std::function<SavedValue()> WeakGetter() const override {
        return [getter = Getter]() -> SavedValue { return getter ? SavedValue(getter()) : SavedValue(T{}); };
    }

    std::function<bool(const SavedValue&)> WeakSetter() const override {
        if (!Setter) return nullptr;
        return [setter = Setter](const SavedValue& value) {
            const T* typed = std::get_if<T>(&value);
            if (!typed) return false;
            setter(*typed);
            return true;
        };
    }

    SavedValue WeakDefaultValue() const override { return DefaultValue; }

    void UpdateDefaultValue() override {
        if (hasUpdatedDefaultValue || !Getter) return;
        hasUpdatedDefaultValue = true;
        DefaultValue = Getter();
    }

    bool HasPropertyChanged() const override {
        if (!Getter) {
            engine::Log::Error("Getter is null for PropertySaver with id '" + PropertyId + "'");
            return false;
        }
        if (alwaysChanged) return true;
        return !saved_value::Same(SavedValue(Getter()), SavedValue(DefaultValue));
    }
};

}  // namespace Gravik
