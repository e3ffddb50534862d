/*
 * Checks the order in which a dying entity's parts are listed for switching off: a part comes
 * before the parts it requires. Empty behaviours declare requirements among themselves, are
 * attached in another order, and the list is compared as a string of their short type names. The
 * second test covers two parts that need each other, for which no valid order exists.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTest.h"
#include "combat/DestroyableScripts.h"
#include "core/objects/IDestroyOnDie.h"
#include "core/scene/RequireComponent.h"
#include "engine/base/Log.h"
#include "engine/path/PathAgent.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"

using namespace engine;
using namespace Gravik;

namespace {

// Aim needs Sight, which needs Eyes; Loot stops with the entity and needs nothing; Idle does not stop.
struct Eyes : Behaviour, IDestroyOnDie {};
struct Sight : Behaviour, IDestroyOnDie {};
struct Aim : Behaviour, IDestroyOnDie {};
struct Loot : Behaviour, IDestroyOnDie {};
struct Idle : Behaviour {};
// Each needs the other.
struct Left : Behaviour, IDestroyOnDie {};
struct Right : Behaviour, IDestroyOnDie {};

}  // namespace

GRAVIK_REFLECT(Eyes, "DestroyableScriptsTest.Eyes") {
    type.Base<Behaviour>().Interface<IDestroyOnDie>();
}
GRAVIK_REFLECT(Sight, "DestroyableScriptsTest.Sight") {
    type.Base<Behaviour>().Interface<IDestroyOnDie>();
}
GRAVIK_REFLECT(Aim, "DestroyableScriptsTest.Aim") {
    type.Base<Behaviour>().Interface<IDestroyOnDie>();
}
// The first type needs the second, which makes the chain Aim, Sight, Eyes. Left and Right point at
// each other and form the cycle.
GRAVIK_REQUIRE_COMPONENT(Sight, Eyes);
GRAVIK_REQUIRE_COMPONENT(Aim, Sight);
GRAVIK_REQUIRE_COMPONENT(Left, Right);
GRAVIK_REQUIRE_COMPONENT(Right, Left);
GRAVIK_REFLECT(Loot, "DestroyableScriptsTest.Loot") {
    type.Base<Behaviour>().Interface<IDestroyOnDie>();
}
GRAVIK_REFLECT(Idle, "DestroyableScriptsTest.Idle") {
    type.Base<Behaviour>();
}
GRAVIK_REFLECT(Left, "DestroyableScriptsTest.Left") {
    type.Base<Behaviour>().Interface<IDestroyOnDie>();
}
GRAVIK_REFLECT(Right, "DestroyableScriptsTest.Right") {
    type.Base<Behaviour>().Interface<IDestroyOnDie>();
}

namespace {

// Joins the short names with single spaces, so one comparison checks both the members and their
// order. An empty list gives an empty string.
std::string Names(const std::vector<Behaviour*>& scripts) {
    std::string out;
    for (Behaviour* b : scripts)
        out += std::string(out.empty() ? "" : " ") + TypeRegistry::OfObject(*b)->ShortName().data();
    return out;
}

TEST_F(EngineTest, ADyingEntitySwitchesOffEachPartBeforeThePartsItNeeds) {
    SceneObject* root = Make("Monster");
    // Eyes are attached first but must be listed after Aim and Sight, so the order of attachment
    // would fail.
    root->AddComponent<Eyes>();
    root->AddComponent<Idle>();
    SceneObject* child = Make("Body", &root->transform());
    // Aim sits on a child and the Sight it needs on the root: requirements are ordered across the
    // whole entity, not object by object.
    child->AddComponent<Aim>();
    child->AddComponent<PathAgent>();
    root->AddComponent<Loot>();
    root->AddComponent<Sight>();
    SceneObject* off = Make("Off", &root->transform());
    // A second Loot, which would appear twice in the list if inactive children were searched. Idle
    // is missing from it because it does not implement IDestroyOnDie.
    off->AddComponent<Loot>();
    off->SetActive(false);
    EXPECT_EQ(Names(DestroyableScripts::Get(*root)), "Aim Sight Loot Eyes Seeker PathAgent")
        << "each before what it needs, the platform's parts (the agent brought its seeker) last; an "
           "inactive child's parts are not listed";
}

TEST_F(EngineTest, ACycleOfRequirementsIsReportedAndTheFoundOrderKept) {
    SceneObject* root = Make("Monster");
    root->AddComponent<Left>();
    root->AddComponent<Right>();
    LogCapture log;
    // Both parts are still listed, so a cycle costs the ordering but leaves no part running. The
    // comparison below also proves that the error is logged once, not once per part.
    EXPECT_EQ(Names(DestroyableScripts::Get(*root)), "Right Left");
    EXPECT_EQ(log.Messages(LogType::Error), std::vector<std::string>{"Cyclic dependency found"});
}

}  // namespace
