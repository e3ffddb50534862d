#pragma once
#include <cstdint>
#include <string>

#include "scripting/IMachineAction.h"

namespace Gravik {

// Starts the conversation titled Dialogue with gameplay input off until it ends: at once, or a
// second after the previous dialogue action's conversation ended. The first conversation end or
// cancel after the start cleans up (input back on, OnDialogueComplete run), whatever conversation
// it was. A title the database lacks is logged and cleaned up at once.
// Not built yet: the heads-up display is not hidden meanwhile (there is none), nor does a walk-back
// hold the start.
class PlayDialogue : public IMachineAction {
public:
    static constexpr float hideShowAnimationDuration = 1.0f;

    std::string Dialogue;
    // The conversation's id in the database, kept beside the title for the editor's sync; the
    // title is what is started.
    int32_t DialogueId = 0;
    MachineActionSlot OnDialogueComplete;

    void DoAction() override;

    // A dialogue action's conversation is running.
    static bool IsPlaying();
};

}  // namespace Gravik
