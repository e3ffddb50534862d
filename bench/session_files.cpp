// Saving and loading the progress save and the settings file as the game does at a checkpoint and
// at start-up: atomic replace with fsync on write, decode and checks on read. Run on a real disk
// folder ($GRAVIK_BENCH_DIR, else the system's temporary folder).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "engine/io/PersistentData.h"
#include "services/session/SaveFileManager.h"
#include "services/settings/SettingsManager.h"

using namespace Gravik;

namespace {

std::filesystem::path BenchFolder() {
    const char* root = std::getenv("GRAVIK_BENCH_DIR");
    auto folder =
        std::filesystem::path(root && *root ? root : std::filesystem::temp_directory_path().string()) /
        ("gravik-bench-session-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    engine::PersistentData::SetFolder(folder);
    return folder;
}

// Every field filled, all 120 upgrades owned and a snapshot text of a few kilobytes.
void FillSave() {
    SaveFileManager::Save([](Ref<SaveFile>& f) {
        SaveFile& s = f.Value;
        s.Version = "1.4.2";
        s.SetCurrentLevel(3, 4, 2);
        s.SetUnlockedLevel(3, 5, 0);
        s.NumGreenPowerStones = 123;
        s.NumScrap = 4567;
        s.DialogueManagerSaveData = std::string(2048, 'd');
        s.SaveManagerSaveData = std::string(8192, 's');
        for (int i = 0; i < static_cast<int>(SaveFile::kUpgradeCount); ++i)
            s.UnlockUpgrade(static_cast<UpgradeType>(i));
        s.SetAllEquippedTowerData(
            {TowerType::AxeTurret, TowerType::TarTrap, TowerType::TeslaTurret, TowerType::BearTrap});
    });
}

void BM_SaveFileSave(benchmark::State& state) {
    const auto folder = BenchFolder();
    FillSave();
    for (auto _ : state)
        benchmark::DoNotOptimize(SaveFileManager::Save([](Ref<SaveFile>& f) { ++f.Value.NumScrap; }));
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SaveFileSave)->Unit(benchmark::kMillisecond);

void BM_SaveFileLoad(benchmark::State& state) {
    const auto folder = BenchFolder();
    FillSave();
    for (auto _ : state) {
        SaveFileManager::Load();
        benchmark::DoNotOptimize(SaveFileManager::ReadOnlyState());
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SaveFileLoad)->Unit(benchmark::kMillisecond);

void BM_SettingsSave(benchmark::State& state) {
    const auto folder = BenchFolder();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            SettingsManager::Save([](Ref<Settings>& s) { s.Value.MusicVolume += 0.01f; }));
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SettingsSave)->Unit(benchmark::kMillisecond);

void BM_SettingsLoad(benchmark::State& state) {
    const auto folder = BenchFolder();
    SettingsManager::Save([](Ref<Settings>& s) { s.Value.MusicVolume = 0.5f; });
    for (auto _ : state) {
        SettingsManager::Load();
        benchmark::DoNotOptimize(SettingsManager::ReadOnlyState());
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SettingsLoad)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
