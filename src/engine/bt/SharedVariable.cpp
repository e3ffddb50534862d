/*
 * Holds the process-wide table from variable type name to value type and factory. Registration
 * goes through Add, for the built-in types during static initialisation, and Create and NameOf
 * look the table up by name or by type. Names and types stay one to one, which the cast in Make
 * relies on.
 */
#include "engine/bt/SharedVariable.h"

#include <map>

#include "engine/base/Assert.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"
#include "engine/base/VectorInt.h"
#include "engine/bt/SharedVariableCodec.h"
#include "engine/reflect/MathCodecs.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneObject.h"

namespace engine {

namespace {

struct Entry {
    std::type_index type;
    std::function<std::unique_ptr<SharedVariable>()> make;
};

// A function-local static, so it exists even when a static initialiser in another .cpp registers
// first; std::less<> lets find take a string_view without building a string.
std::map<std::string, Entry, std::less<>>& Table() {
    static std::map<std::string, Entry, std::less<>> table;
    return table;
}

[[maybe_unused]] const bool builtIns = [] {
    SharedVariableTypes::Register<float>("Float");
    SharedVariableTypes::Register<int>("Int");
    SharedVariableTypes::Register<bool>("Bool");
    SharedVariableTypes::Register<std::string>("String");
    SharedVariableTypes::Register<Vector2>("Vector2");
    SharedVariableTypes::Register<Vector3>("Vector3");
    SharedVariableTypes::Register<Vector2Int>("Vector2Int");
    SharedVariableTypes::Register<Handle<SceneObject>>("GameObject");
    SharedVariableTypes::Register<std::vector<Handle<SceneObject>>>("GameObjectList");
    return true;
}();

}  // namespace

void SharedVariableTypes::Add(const std::string& name, std::type_index type,
                              std::function<std::unique_ptr<SharedVariable>()> make) {
    // A type registry: what a name or a type means never changes once registered.
    auto& table = Table();
    if (const auto it = table.find(name); it != table.end()) {
        GRAVIK_ASSERT(it->second.type == type, "BT: a variable type name is taken by another type");
        return;
    }
    // Registering float as both "Float" and "Number" would leave NameOf with two answers, so the
    // second name is refused.
    if (!GRAVIK_ASSERT(!NameOf(type), "BT: a value type is registered under a second variable type name"))
        return;
    table.emplace(name, Entry{type, std::move(make)});
}

std::unique_ptr<SharedVariable> SharedVariableTypes::Create(std::string_view typeName) {
    const auto it = Table().find(typeName);
    return it == Table().end() ? nullptr : it->second.make();
}

const std::string* SharedVariableTypes::NameOf(std::type_index valueType) {
    // A linear scan by type. The returned pointer stays good because map nodes do not move and
    // entries are not erased.
    for (const auto& [name, entry] : Table())
        if (entry.type == valueType) return &name;
    return nullptr;
}

}  // namespace engine
