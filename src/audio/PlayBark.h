#pragma once
#include <cstdint>
#include <string>

#include "engine/scene/Handle.h"
#include "scripting/IMachineAction.h"

namespace engine {
class Transform;
}

namespace Gravik {

// Barks the next line of the conversation titled Bark from the speaker, with a speech-bubble
// sound there. Without a talk system or speaker, or with no such conversation, nothing is said
// (the talk system logs a conversation it cannot find).
class PlayBark : public IMachineAction {
public:
    std::string Bark;
    // The conversation's id in the dialogue database, kept beside the title for the editor's
    // sync; the title is what is barked.
    int32_t BarkId = 0;
    engine::Handle<engine::Transform> Speaker;

    void DoAction() override;
};

}  // namespace Gravik
