/*
 * Turns a loaded level into the name of a lighting state. Each screen load is answered one frame
 * later by SetBiomeState, which looks the active scene's chapter up in a six-entry table and keeps
 * the result in biomeState. The subscription made in Initialize is taken back in OnDestroy.
 */
#include "app/platform/CorsairManager.h"

#include <array>

#include "core/scene/ComponentX.h"
#include "engine/reflect/Reflect.h"
#include "services/peripherals/CorsairConsts.h"
#include "services/screens/LevelUtility.h"
#include "services/screens/ScreenManager.h"

using namespace engine;
using namespace Gravik;

namespace Gravik {

namespace CorsairGame {

namespace {

// Chapters 1 to 6 in order.
constexpr std::array<const char*, 6> kChapterStates = {
    CorsairConsts::States::Biome_Forest,       CorsairConsts::States::Biome_FungiCaves,
    CorsairConsts::States::Biome_AncientRuins, CorsairConsts::States::Biome_CrystalCaves,
    CorsairConsts::States::Biome_MagmaMines,   CorsairConsts::States::Biome_Barrens,
};

}  // namespace

void CorsairManager::Initialize() {
    SingletonBehaviour<CorsairManager>::Initialize();
    ScreenManager::ScreenLoaded.Add(this, &CorsairManager::OnScreenLoaded);
}

void CorsairManager::Start() {
    Object::Destroy(this);
}

void CorsairManager::OnDestroy() {
    ScreenManager::ScreenLoaded.Remove(this, &CorsairManager::OnScreenLoaded);
}

void CorsairManager::OnScreenLoaded(GameScreen) {
    ComponentX::DoNextFrame(this, [this](const CallArgs&) { SetBiomeState(std::nullopt); });
}

// Outside a level scene the old state stays. Inside one it is dropped before the chapter is
// checked, so a level of chapter 7 leaves none.
void CorsairManager::SetBiomeState(std::optional<std::string> state) {
    if (!LevelUtility::IsActiveSceneLevelScene()) return;
    int chapter = 0, level = 0;
    LevelUtility::GetLevelAsInt(chapter, level);
    biomeState.reset();
    if (!state) {
        if (chapter < 1 || chapter > static_cast<int>(kChapterStates.size())) return;
        // Chapters count from 1 and the table from 0: chapter 3 reads entry 2, Biome_AncientRuins.
        state = kChapterStates[static_cast<size_t>(chapter - 1)];
    }
    biomeState = std::move(state);
}

}  // namespace CorsairGame

}  // namespace Gravik

GRAVIK_REFLECT(CorsairGame::CorsairManager, "CorsairGame.CorsairManager") {
    type.Base<Behaviour>();
}
