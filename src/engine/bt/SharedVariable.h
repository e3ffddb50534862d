#pragma once
#include <nlohmann/json_fwd.hpp>

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/reflect/CodecFwd.h"

namespace engine {

// A named value of a behaviour tree, shared by the tasks bound to it. Its type is one of the
// registered variable types ("Float", "Int", "Bool", "String", "Vector2", "Vector3",
// "Vector2Int", "GameObject", "GameObjectList", and any the game registers).
class SharedVariable {
public:
    virtual ~SharedVariable() = default;
    std::string name;

    virtual const std::string& typeName() const = 0;
    virtual std::type_index valueType() const = 0;
    virtual std::any GetValue() const = 0;
    // False (value unchanged) when the value is not of the variable's type.
    virtual bool SetValue(const std::any& value) = 0;
    virtual void DecodeValue(const nlohmann::json& json) = 0;
};

template <typename T>
class SharedVariableOf : public SharedVariable {
public:
    T value{};

    const std::string& typeName() const override { return typeName_; }
    std::type_index valueType() const override { return typeid(T); }
    std::any GetValue() const override { return value; }
    bool SetValue(const std::any& v) override {
        if (const T* t = std::any_cast<T>(&v)) {
            value = *t;
            return true;
        }
        return false;
    }
    void DecodeValue(const nlohmann::json& json) override;  // SharedVariableCodec.h

private:
    friend class SharedVariableTypes;
    std::string typeName_;
};

// The variable types by name, for tree assets: a process-wide type registry, like the reflection
// one. Register a game type once, from a static initialiser in its .cpp, which includes
// engine/bt/SharedVariableCodec.h: `static const bool r =
// SharedVariableTypes::Register<Team>("Team");`. A name or a value type registered again keeps
// its first meaning; a second meaning is misuse.
class SharedVariableTypes {
public:
    template <typename T>
    static bool Register(std::string typeName);
    // A new variable of that type, or none for an unknown type name.
    static std::unique_ptr<SharedVariable> Create(std::string_view typeName);
    // The variable type name of a value type, or none.
    static const std::string* NameOf(std::type_index valueType);
    // A variable of T's registered type (asserts that T is registered).
    template <typename T>
    static std::unique_ptr<SharedVariableOf<T>> Make(std::string name, T value = T{}) {
        auto v = Create(*Name<T>());
        auto* typed = static_cast<SharedVariableOf<T>*>(v.release());
        typed->name = std::move(name);
        typed->value = std::move(value);
        return std::unique_ptr<SharedVariableOf<T>>(typed);
    }

private:
    template <typename T>
    static const std::string* Name() {
        const std::string* n = NameOf(typeid(T));
        if (!n) throw std::logic_error("shared variable type not registered");
        return n;
    }
    static void Add(const std::string& name, std::type_index type,
                    std::function<std::unique_ptr<SharedVariable>()> make);
};

// Where a tree keeps one variable: tasks bind to the slot, so replacing the variable object
// (BehaviorTree::SetVariable) reaches every task bound to the name.
struct VariableSlot {
    std::string name;
    std::unique_ptr<SharedVariable> variable;
};

namespace detail {
// The variables of the tree being read, while its asset is decoded (BehaviorTree use).
std::vector<std::unique_ptr<VariableSlot>>*& LoadingVariables();
}  // namespace detail

// A task field that holds its own value or, bound by name in the tree asset ({"var": "Name"}),
// reads and writes a variable of the tree.
template <typename T>
class Shared {
public:
    Shared() = default;
    Shared(T value) : local_(std::move(value)) {}

    T Get() const { return slot_ ? static_cast<SharedVariableOf<T>*>(slot_->variable.get())->value : local_; }
    void Set(const T& value) {
        if (slot_)
            static_cast<SharedVariableOf<T>*>(slot_->variable.get())->value = value;
        else
            local_ = value;
    }
    bool IsBound() const { return slot_ != nullptr; }
    std::string VariableName() const { return slot_ ? slot_->name : std::string(); }

private:
    friend struct Codec<Shared<T>>;
    T local_{};
    VariableSlot* slot_ = nullptr;
};

// How a task field reads from a tree asset: defined in engine/bt/SharedVariableCodec.h, which the
// .cpp registering a task with such fields includes (without it the registration does not compile).
template <typename T>
struct Codec<Shared<T>>;

}  // namespace engine
