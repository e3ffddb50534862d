/*
 * Template bodies that turn JSON into variable values and task fields. Register stores a factory
 * for each type, and Codec<Shared<T>> either binds a field to a slot of the tree being loaded or
 * decodes a literal into the field itself. LoadingVariables must point at that tree's slots while
 * its tasks are decoded, or a binding fails as unknown.
 */
#pragma once
// The reading half of shared variables, for the .cpp files that register variable types or tasks
// with Shared<T> fields: it brings the codecs, and with them the JSON library.
#include <nlohmann/json.hpp>

#include <memory>
#include <string>

#include "engine/bt/SharedVariable.h"
#include "engine/reflect/Codec.h"

namespace engine {

template <typename T>
void SharedVariableOf<T>::DecodeValue(const nlohmann::json& json) {
    Codec<T>::Decode(json, value);
}

template <typename T>
bool SharedVariableTypes::Register(std::string typeName) {
    // The name is captured by value because the factory runs after this call has returned.
    Add(typeName, typeid(T), [typeName] {
        auto v = std::make_unique<SharedVariableOf<T>>();
        v->typeName_ = typeName;
        return std::unique_ptr<SharedVariable>(std::move(v));
    });
    return true;
}

template <typename T>
struct Codec<Shared<T>> {
    static nlohmann::json Encode(const Shared<T>& s) {
        if (s.slot_) return nlohmann::json{{"var", s.slot_->name}};
        return Codec<T>::Encode(s.local_);
    }
    static void Decode(const nlohmann::json& json, Shared<T>& s) {
        if (json.is_object() && json.contains("var")) {
            const auto& name = json["var"];
            if (!name.is_string()) throw DecodeError("\"var\" takes a variable name");
            auto* vars = detail::LoadingVariables();
            if (vars) {
                for (auto& slot : *vars) {
                    if (slot->name != name.get<std::string>()) continue;
                    // Shared<T> reaches the variable by static_cast, so a type mismatch must be
                    // stopped here.
                    if (slot->variable->valueType() != typeid(T)) {
                        const std::string* want = SharedVariableTypes::NameOf(typeid(T));
                        throw DecodeError("variable \"" + slot->name + "\" is " + slot->variable->typeName() +
                                          ", the field takes " +
                                          (want ? *want : std::string("another type")));
                    }
                    // A plain pointer: each slot is held by a unique_ptr, so growing the list does
                    // not move it, but it must outlive the task.
                    s.slot_ = slot.get();
                    return;
                }
            }
            throw DecodeError("unknown variable \"" + name.get<std::string>() + "\"");
        }
        // Drops any earlier binding, since Get prefers the slot to local_.
        s.slot_ = nullptr;
        Codec<T>::Decode(json, s.local_);
    }
};

}  // namespace engine
