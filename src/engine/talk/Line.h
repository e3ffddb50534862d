#pragma once
#include <string>

#include "engine/render/Sprite.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"

namespace engine::talk {

struct Entry;

// A participant of a conversation or bark: the database actor and the scene object speaking.
struct Speaker {
    int actorId = 0;
    std::string name;         // the actor's database name
    std::string displayName;  // in the current language
    bool isPlayer = false;
    std::string portraitPath;  // resource path of the portrait sprite, empty for none
    Handle<Sprite> portrait;   // loaded when the speaker is made
    Handle<Transform> transform;
};

// One line as listeners, windows and panels get it. The entry pointer is valid for the call
// only (it points into a database); everything else is a copy.
struct Line {
    Speaker speaker;
    Speaker listener;
    int conversationId = 0;
    const Entry* entry = nullptr;  // none for a bark of plain text
    int entryId = -1;
    std::string text;  // in the current language, variables filled in
    std::string sequence;
};

}  // namespace engine::talk
