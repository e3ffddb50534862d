/*
 * Lists one wrong call on the conversation system, adding a null database; its lambda returns true
 * exactly when AddDatabase refuses the call.
 */
#include <gtest/gtest.h>

#include "EngineTest.h"
#include "MisuseTable.h"
#include "engine/talk/TalkSystem.h"

using namespace engine;
using engine::talk::TalkSystem;

namespace {

const Misuse kMisuses[] = {
    {"AddNoDatabase", "TALK: AddDatabase needs a database",
     [] {
         auto* talk = SceneObject::Create("Dialogue Manager")->AddComponent<TalkSystem>();
         return !talk->AddDatabase(nullptr);
     }},
};
GRAVIK_MISUSE_TABLE(Talk, EngineTest, kMisuses);

}  // namespace
