#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

// The scene module's own fixture: a fresh World and a virtual clock, nothing above this module.
class SceneTest : public ::testing::Test {
protected:
    void SetUp() override { world_ = std::make_unique<engine::World>(); }
    void TearDown() override { world_.reset(); }

    engine::World& world() { return *world_; }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world_->Step(frameDelta_);
    }
    void SetFrameDelta(float seconds) { frameDelta_ = seconds; }
    engine::SceneObject* Make(std::string name, engine::Transform* parent = nullptr) {
        return engine::SceneObject::Create(std::move(name), parent);
    }
    // Ends the World early, as a test of teardown needs.
    void EndWorld() { world_.reset(); }

private:
    std::unique_ptr<engine::World> world_;
    float frameDelta_ = 1.0f / 60.0f;
};
