#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

// A fresh World per test on a virtual clock: every Step advances it by the frame delta. Scenes
// and resources come from the content folder ($GRAVIK_CONTENT_DIR, which ctest sets). Saves and
// settings go to an empty data folder of the test's own, never the user's, and never one that a
// test running beside it writes.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    engine::World& world() { return *world_; }
    const std::filesystem::path& dataFolder() const { return dataFolder_; }

    // Runs frames of the current frame delta (default 1/60 s).
    void Step(int frames = 1);
    // Runs frames until at least this much time has passed on the clock fed to the World.
    void StepSeconds(float seconds);
    void SetFrameDelta(float seconds) { frameDelta_ = seconds; }
    float FrameDelta() const { return frameDelta_; }

    // A new active object in the active scene (or under the parent).
    engine::SceneObject* Make(std::string name, engine::Transform* parent = nullptr);
    // Loads a scene from object-tree JSON beside the others and returns it; the lifecycle runs as
    // for a scene file. Problems are logged as for a file named after the scene.
    engine::Scene& LoadSceneJson(std::string_view json, std::string name = "TestScene");
    // A template (outside every scene) from object-tree JSON; nullptr when nothing could be read.
    engine::SceneObject* MakeTemplate(std::string_view json, std::string name = "TestTemplate");

private:
    std::unique_ptr<engine::World> world_;
    std::filesystem::path dataFolder_;
    float frameDelta_ = 1.0f / 60.0f;
};
