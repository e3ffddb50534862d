#include "engine/app/Runtime.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <random>
#include <thread>

#include "engine/app/Application.h"
#include "engine/app/RunOutputs.h"

#include "engine/assets/BuildSettings.h"
#include "engine/assets/Content.h"
#include "engine/audio/AudioDevice.h"
#include "engine/base/Guid.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "engine/input/SdlInput.h"
#include "engine/io/PersistentData.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Screen.h"
#include "engine/render/Window.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

constexpr float kHeadlessFrameDelta = 1.0f / 60.0f;

std::optional<std::string> FirstScene(const RunOptions& options) {
    if (options.scene) {
        if (BuildSettings::IndexOf(*options.scene) < 0) {
            std::string known;
            for (const auto& name : BuildSettings::SceneNames()) known += (known.empty() ? "" : ", ") + name;
            Log::Error(Format("Unknown scene '{0}': the build's scene list ({1}) has {2}.", *options.scene,
                              Content::Describe(Content::Root() / "BuildSettings.json"),
                              known.empty() ? "no scenes" : known));
            return std::nullopt;
        }
        return options.scene;
    }
    auto first = BuildSettings::NameAt(0);
    if (!first)
        Log::Error(Format("The build's scene list in {0} is empty; there is no scene to start.",
                          Content::Root().string()));
    return first;
}

// Loads the input project and the player's bindings, polls input first in every frame, listens to
// the window's devices when there is one, and plays the script asked for (kept in `played` for
// the steps the run loop takes). False when the script cannot be played.
bool StartInput(const RunOptions& options, const Window& window, World& world,
                std::optional<InputScript>& played) {
    InputSystem::Start();
    InputSystem::Install(world);
    if (!window.IsHeadless()) SdlInput::Start();
    if (!options.inputScript) return true;
    auto script = InputScript::Load(*options.inputScript);
    if (!script) {
        Log::Error(Format("INPUT: the input script was not played: {0}", script.Error()));
        return false;
    }
    if (auto playing = InputSystem::PlayScript(script.Value()); !playing) {
        Log::Error(Format("INPUT: the input script was not played: {0}", playing.Error()));
        return false;
    }
    played = std::move(script).Value();
    return true;
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int Run(const RunOptions& options) {
    if (options.help) {
        std::fputs(CommandLineHelp().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("gravik %s\n", GRAVIK_VERSION);
        return 0;
    }
    if (options.stateDiff) return DiffStateFiles(options.stateDiff->first, options.stateDiff->second);
    // A recording needs a seed to replay with: one is made when none is given.
    std::optional<uint32_t> seed = options.seed;
    if (!seed && options.recordInput) seed = std::random_device{}();
    if (seed) {
        Random::InitState(*seed);
        Guid::SeedForRun(*seed);
    }
    if (options.contentDir) Content::SetRoot(*options.contentDir);
    if (options.dataDir) PersistentData::SetFolder(*options.dataDir);

    auto scene = FirstScene(options);
    if (!scene) return 1;
    // Nothing could be saved there: stop before the game starts (asking for it said why, naming it).
    if (!std::filesystem::is_directory(PersistentData::Folder())) return 1;
    RunOutputs outputs;
    if (!outputs.Open(options, *scene, seed)) return 1;

    auto window = Window::Open({.headless = options.headless});
    if (!window) return 1;
    Screen::SetSize(window->Width(), window->Height());

    // Closed after the world, so that every source has let go of the output first.
    struct AudioOutputScope {
        explicit AudioOutputScope(bool headless) {
            AudioDevice::Open(headless ? AudioBackend::Null : AudioBackend::Device);
        }
        ~AudioOutputScope() { AudioDevice::Close(); }
    } audio(window->IsHeadless());

    World world;
    RenderPipeline pipeline(*window);
    // Headless frames are drawn only for a screenshot (after the loop): the game plays the same
    // without, and drawing is most of a headless frame's cost.
    const bool draw = !window->IsHeadless() || options.drawEveryFrame;
    double drawSeconds = 0.0;
    world.AddHook(FramePhase::Render, "render", [&] {
        const auto start = std::chrono::steady_clock::now();
        if (draw)
            pipeline.Render();
        else
            pipeline.Cull();
        drawSeconds += SecondsSince(start);
    });
    Content::Install();
    std::optional<InputScript> script;
    if (!StartInput(options, *window, world, script)) return 1;
    if (!SceneManager::LoadScene(*scene)) return 1;
    const std::optional<int> scriptQuit = script ? script->QuitFrame() : std::nullopt;
    InputRecorder* recorder = outputs.recorder();
    FrameStats* stats = outputs.frameStats();

    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    for (int frame = 0; !options.frames || frame < *options.frames; ++frame) {
        const int next = world.clock().frameCount + 1;
        if (!window->PumpEvents() || (scriptQuit && next >= *scriptQuit)) {
            if (recorder) recorder->Quit(next);
            world.Quit();
            break;
        }
        if (window->Width() != Screen::width() || window->Height() != Screen::height())
            Screen::SetSize(window->Width(), window->Height());
        float delta = kHeadlessFrameDelta;
        if (!window->IsHeadless()) {
            if (const int target = Application::targetFrameRate(); target > 0)
                std::this_thread::sleep_until(last + std::chrono::duration<double>(1.0 / target));
            auto now = Clock::now();
            delta = std::chrono::duration<float>(now - last).count();
            last = now;
        }
        // A recorded window session replays with the frame times it had.
        if (const auto scripted = script ? script->FrameTimeOf(next) : std::nullopt) delta = *scripted;
        if (recorder && delta != kHeadlessFrameDelta) recorder->FrameTime(next, delta);
        const auto frameStart = Clock::now();
        drawSeconds = 0.0;
        world.Step(delta);
        if (draw) {
            const auto presentStart = Clock::now();
            window->Present();
            drawSeconds += SecondsSince(presentStart);
        }
        if (stats) stats->Add(SecondsSince(frameStart), drawSeconds);
        if (world.QuitRequested()) break;
    }
    if (!outputs.Finish(world)) return 1;
    if (options.screenshot) {
        // A presented frame's pixels are gone on some back ends: draw the last one again to read it.
        pipeline.Render();
        if (!window->SaveScreenshot(*options.screenshot)) return 1;
    }
    return 0;
}

}  // namespace engine
