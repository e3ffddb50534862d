/*
 * Lists wrong uses of tree variables and of the variable type registry, each with the message it
 * must log and a function that commits the misuse and returns whether the earlier state survived.
 * The table is handed to the macro at the end.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "EngineTest.h"
#include "MisuseTable.h"
#include "engine/bt/BehaviorTree.h"
#include "engine/bt/SharedVariable.h"

using namespace engine;

namespace {

BehaviorTree& Tree() {
    auto* tree = SceneObject::Create("Monster")->AddComponent<BehaviorTree>();
    tree->LoadText(R"({"variables": [{"name": "Speed", "type": "Float", "value": 2}],
                       "root": {"type": "Wait", "duration": 1}})",
                   "Trees/Misuse");
    return *tree;
}

const Misuse kMisuses[] = {
    {"ReplaceWithNothing", "BT: SetVariable needs a variable",
     [] {
         BehaviorTree& tree = Tree();
         // The refused call runs first, so the value read after it shows that 2 was kept.
         return !tree.SetVariable("Speed", nullptr) && tree.GetVariable<float>("Speed")->value == 2.0f;
     }},
    // The variable types are a process-wide registry: a name keeps its first meaning.
    {"TypeNameTakenByAnotherType", "BT: a variable type name is taken by another type",
     [] {
         SharedVariableTypes::Register<std::string>("Float");
         return SharedVariableTypes::Create("Float")->valueType() == typeid(float);
     }},
    {"ValueTypeUnderASecondName", "BT: a value type is registered under a second variable type name",
     [] {
         SharedVariableTypes::Register<float>("Real");
         // The refused name must create nothing, and float must still be found under its first
         // name.
         return !SharedVariableTypes::Create("Real") &&
                *SharedVariableTypes::NameOf(typeid(float)) == "Float";
     }},
};
GRAVIK_MISUSE_TABLE(BehaviorTree, EngineTest, kMisuses);

}  // namespace
