#include "EngineTest.h"

#include <cmath>

void EngineTest::SetUp() { world_ = std::make_unique<engine::World>(); }

void EngineTest::TearDown() { world_.reset(); }

void EngineTest::Step(int frames) {
    for (int i = 0; i < frames; ++i) world_->Step(frameDelta_);
}

void EngineTest::StepSeconds(float seconds) {
    if (!(seconds > 0.0f) || !(frameDelta_ > 0.0f)) return;
    // A hair of slack so that 1.0 / (1/60) is 60 frames, not 61.
    Step(static_cast<int>(std::ceil(seconds / frameDelta_ - 1e-4)));
}

engine::SceneObject* EngineTest::Make(std::string name, engine::Transform* parent) {
    return engine::SceneObject::Create(std::move(name), parent);
}
