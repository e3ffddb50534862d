/*
 * Steps a place in the game forward, with LevelUtility deciding which levels exist, and turns it
 * into text or a hash.
 */
#include "services/session/GameProgress.h"

#include "engine/base/Format.h"
#include "engine/reflect/Reflect.h"
#include "services/screens/LevelUtility.h"

using namespace Gravik;

namespace Gravik {

bool GameProgress::HasNextLevel() const {
    return LevelUtility::DoesLevelExists(Chapter, Level + 1);
}

bool GameProgress::HasNextChapter() const {
    return LevelUtility::DoesLevelExists(Chapter + 1, 1);
}

// If chapter 1 ends at level 5, 1.5.2 becomes 2.1.0; with no chapter 2 it becomes 1.5.0 and the
// answer is false.
bool GameProgress::IncrementLevel() {
    Checkpoint = 0;
    if (HasNextLevel()) {
        ++Level;
        return true;
    }
    if (HasNextChapter()) {
        ++Chapter;
        Level = 1;
        return true;
    }
    return false;
}

// Works on a copy, because IncrementLevel clears the checkpoint even when it answers false.
bool GameProgress::CanIncrementLevel() const {
    GameProgress copy = *this;
    return copy.IncrementLevel();
}

std::string GameProgress::ToString() const {
    return engine::Format("{0}.{1}.{2}", Chapter, Level, Checkpoint);
}

// For 1.2.3 this gives 1 ^ 32 ^ 0 ^ 0 ^ 805306368 = 805306401.
int32_t GameProgress::GetHashCode() const {
    // Left shifts in unsigned arithmetic wrap like the 32-bit original; right shifts stay signed.
    const auto shl = [](int32_t v, int n) { return static_cast<int32_t>(static_cast<uint32_t>(v) << n); };
    return Chapter ^ shl(Level, 4) ^ (Level >> 28) ^ (Checkpoint >> 4) ^ shl(Checkpoint, 28);
}

}  // namespace Gravik

GRAVIK_REFLECT(GameProgress, "GameProgress") {
    type.Field("Chapter", &GameProgress::Chapter)
        .Field("Level", &GameProgress::Level)
        .Field("Checkpoint", &GameProgress::Checkpoint);
}
