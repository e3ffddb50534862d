#pragma once
#include <cstdint>
#include <string>

#include "engine/base/VectorInt.h"

namespace Gravik {

// A place in the game: chapter (from 1), level and checkpoint (0 is the level's start).
struct GameProgress {
    int32_t Chapter = 0;
    int32_t Level = 0;
    int32_t Checkpoint = 0;

    GameProgress() = default;
    GameProgress(int32_t chapter, int32_t level, int32_t checkpoint)
        : Chapter(chapter), Level(level), Checkpoint(checkpoint) {}

    bool HasNextLevel() const;
    // A next chapter is entered at its level 1.
    bool HasNextChapter() const;
    bool IsLastLevel() const { return !HasNextLevel() && !HasNextChapter(); }
    // Checkpoint 0 and the next level, else level 1 of the next chapter; false at the very last level
    // (only the checkpoint changes then).
    bool IncrementLevel();
    bool CanIncrementLevel() const;

    std::string ToString() const;  // "chapter.level.checkpoint"
    engine::Vector2Int ToVector2Int() const { return {Chapter, Level}; }
    engine::Vector3Int ToVector3Int() const { return {Chapter, Level, Checkpoint}; }

    GameProgress WithChapter(int32_t chapter) const { return {chapter, Level, Checkpoint}; }
    GameProgress WithLevel(int32_t level) const { return {Chapter, level, Checkpoint}; }
    GameProgress WithCheckpoint(int32_t checkpoint) const { return {Chapter, Level, checkpoint}; }

    bool Equals(const GameProgress& other) const { return *this == other; }
    bool operator==(const GameProgress&) const = default;
    int32_t GetHashCode() const;
};

}  // namespace Gravik
