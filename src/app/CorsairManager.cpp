/*
 * Keeps biomeState in step with the level being played. Each loaded screen schedules SetBiomeState
 * for the next frame, which reads the chapter from the active scene's name and looks up that
 * chapter's state. The subscription made in Initialize is undone in OnDestroy.
 */
#include "app/CorsairManager.h"

#include <array>
#include <regex>

#include "app/CorsairConsts.h"
#include "app/ScreenManager.h"
#include "core/scene/ComponentX.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

using namespace engine;

namespace CorsairGame {

namespace {

// Chapters 1 to 6 in order.
constexpr std::array<const char*, 6> kChapterStates = {
    CorsairConsts::States::Biome_Forest,       CorsairConsts::States::Biome_FungiCaves,
    CorsairConsts::States::Biome_AncientRuins, CorsairConsts::States::Biome_CrystalCaves,
    CorsairConsts::States::Biome_MagmaMines,   CorsairConsts::States::Biome_Barrens,
};

// The chapter of the active scene when it is a level scene ("Level<c>.<l>Scene...").
std::optional<int> ActiveLevelChapter() {
    // The unescaped dot matches any character, so the search for a real '.' below is what rejects
    // a name like "Level1_2Scene". For "Level3.2Scene" the character before the dot gives 3.
    static const std::regex level("Level\\d.\\dScene");
    const std::string& name = SceneManager::GetActiveScene().name();
    const size_t dot = name.find('.');
    if (!std::regex_search(name, level) || dot == 0 || dot == std::string::npos) return std::nullopt;
    return name[dot - 1] - '0';
}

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

// Outside a level scene the old state is kept, because the return comes before the reset. In a
// level, a given state is taken as it is; without one, chapter 2 takes index 1, and a chapter
// outside 1 to 6 leaves the state empty.
void CorsairManager::SetBiomeState(std::optional<std::string> state) {
    const std::optional<int> chapter = ActiveLevelChapter();
    if (!chapter) return;
    biomeState.reset();
    if (!state) {
        if (*chapter < 1 || *chapter > static_cast<int>(kChapterStates.size())) return;
        state = kChapterStates[static_cast<size_t>(*chapter - 1)];
    }
    biomeState = std::move(state);
}

}  // namespace CorsairGame

GRAVIK_REFLECT(CorsairGame::CorsairManager, "CorsairGame.CorsairManager") {
    type.Base<Behaviour>();
}
