/*
 * Brings the engine's process-wide state to a known start before a test and puts the data folder
 * setting back after it. SetUp installs the content source, points persistent data at an emptied
 * folder, unloads cached assets and then creates the World, so the World begins with those in
 * place. Step drives that World, and the JSON loaders pass through one parser into the scene
 * serializer.
 */
#include "EngineTest.h"

#include <nlohmann/json.hpp>

#include <unistd.h>

#include <cmath>

#include "engine/assets/Content.h"
#include "engine/assets/Resources.h"
#include "engine/base/Log.h"
#include "engine/io/PersistentData.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneSerializer.h"

void EngineTest::SetUp() {
    // Scene loads by name and asset references read the content folder the tests point at.
    engine::Content::Install();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    for (char& c : name)
        if (c == '/') c = '_';  // parameterised names
    // The process id separates test programs running side by side, and the test name separates
    // tests within one process.
    dataFolder_ =
        std::filesystem::temp_directory_path() / ("gravik-test-" + std::to_string(getpid()) + "-" + name);
    std::filesystem::remove_all(dataFolder_);
    std::filesystem::create_directories(dataFolder_);
    engine::PersistentData::SetFolder(dataFolder_);
    // Assets loaded by an earlier test in this process (templates among them) died with its World.
    engine::Resources::UnloadAll();
    world_ = std::make_unique<engine::World>();
}

void EngineTest::TearDown() {
    // The World goes first, while its data folder is still set and on disk.
    world_.reset();
    engine::PersistentData::SetFolder({});
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of TearDown.
    std::filesystem::remove_all(dataFolder_, ignored);
}

void EngineTest::Step(int frames) {
    for (int i = 0; i < frames; ++i) world_->Step(frameDelta_);
}

void EngineTest::StepSeconds(float seconds) {
    // Written as negations so that NaN is turned away along with zero and negative values.
    if (!(seconds > 0.0f) || !(frameDelta_ > 0.0f)) return;
    // A hair of slack so that 1.0 / (1/60) is 60 frames, not 61.
    Step(static_cast<int>(std::ceil(seconds / frameDelta_ - 1e-4)));
}

engine::SceneObject* EngineTest::Make(std::string name, engine::Transform* parent) {
    return engine::SceneObject::Create(std::move(name), parent);
}

namespace {

nlohmann::json Parse(std::string_view text, const std::string& name) {
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        engine::Log::Error(name + ": not valid JSON");
        // Unreadable text becomes a document with an empty object list, so decoding goes on after
        // the logged error.
        return nlohmann::json::object({{"objects", nlohmann::json::array()}});
    }
    return j;
}

}  // namespace

engine::Scene& EngineTest::LoadSceneJson(std::string_view json, std::string name) {
    engine::Scene& scene = engine::SceneManager::CreateScene(name);
    engine::SceneSerializer::Decode(Parse(json, name), scene, name);
    return scene;
}

engine::SceneObject* EngineTest::MakeTemplate(std::string_view json, std::string name) {
    return engine::SceneSerializer::DecodeTemplate(Parse(json, name), name);
}
