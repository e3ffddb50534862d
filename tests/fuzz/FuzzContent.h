#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/World.h"

// A content folder of its own for a fuzz program: the input is written as one of its files and
// loaded the way the game loads it. Log lines are dropped (bad input is the point); a crash, a
// sanitizer report or a failed assertion is a finding.
class FuzzContent {
public:
    FuzzContent();
    ~FuzzContent();
    FuzzContent(const FuzzContent&) = delete;
    FuzzContent& operator=(const FuzzContent&) = delete;

    // Replaces the file (relative to the content folder) and forgets what was loaded.
    void Write(const std::string& relative, std::string_view text);
    // Ends an input: what was loaded and every object, persistent ones too, go, so one input
    // cannot change the next and nothing is left to free at exit, after the engine's registries.
    void Reset();
    engine::World& world() { return *world_; }

private:
    std::filesystem::path root_;
    std::unique_ptr<engine::World> world_;
};

// The input as text.
inline std::string_view AsText(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}
