/*
 * Copies the current names of two bound controls into conversation variables. Start and the first
 * LateUpdate both go through UpdateHotkeys, which looks everything up afresh and overwrites the
 * earlier values.
 */
#include "audio/DialogueHotkeys.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/reflect/Reflect.h"
#include "engine/talk/TalkSystem.h"
#include "services/input/InputConsts.h"
#include "services/input/InputManager.h"

namespace Gravik {

namespace {

// Strips spaces from both ends, so "  Left Shift " becomes "Left Shift" (first is 2, the last
// letter is at 11, the length is 10). An empty name is logged as an error and still returned
// empty; one made only of spaces gives an empty string without an error.
std::string ControlName(int actionId, const engine::Object* context) {
    std::string name = InputManager::GetHotKey(actionId);
    if (name.empty())
        engine::Log::Error("Failed to get the first element map with action " + std::to_string(actionId) +
                               " (InputConsts::Action)",
                           context);
    const size_t first = name.find_first_not_of(' ');
    return first == std::string::npos ? std::string()
                                      : name.substr(first, name.find_last_not_of(' ') - first + 1);
}

}  // namespace

void DialogueHotkeys::Start() {
    UpdateHotkeys();
}

void DialogueHotkeys::LateUpdate() {
    if (updatedAfterFirstFrame) return;
    // Set before the update, so this second pass is made once even when UpdateHotkeys returns
    // early.
    updatedAfterFirstFrame = true;
    UpdateHotkeys();
}

void DialogueHotkeys::UpdateHotkeys() {
    engine::talk::TalkSystem* talk = engine::talk::TalkSystem::Instance();
    // Without a player 0 (no input set up) there is nothing to name.
    if (!talk || !engine::InputSystem::GetPlayer(InputConsts::Player::Player0)) return;
    talk->SetVariable("HotKeyRecall",
                      engine::talk::Value(ControlName(InputConsts::Action::Recall_Tower, this)));
    talk->SetVariable("HotKeyDash", engine::talk::Value(ControlName(InputConsts::Action::Dash, this)));
}

}  // namespace Gravik

using namespace Gravik;

GRAVIK_REFLECT(DialogueHotkeys, "DialogueHotkeys") {
    type.Base<engine::Behaviour>().Field("updatedAfterFirstFrame", &DialogueHotkeys::updatedAfterFirstFrame);
}
