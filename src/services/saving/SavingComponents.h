#pragma once

namespace engine {
class SceneObject;
}

namespace Gravik {

class Saver;

// The savers of a pickup-like object that the level keeps: its destruction, its position and the
// Saver itself. Existing ones are kept, missing ones added and set up at once.
class SavingComponents {
public:
    // An object made during play also records its making, through the SaveInstantiation its
    // template carries (added without a template id when it has none); one the level places
    // does not, since the level makes it again on every load.
    static Saver& Add(engine::SceneObject& object, bool recordMaking);
    // Destroys all of them, the making's record included.
    static void Remove(engine::SceneObject& object);
};

}  // namespace Gravik
