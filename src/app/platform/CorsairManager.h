#pragma once
#include <optional>
#include <string>

#include "core/objects/SingletonBehaviour.h"
#include "services/screens/GameScreen.h"

namespace Gravik {

namespace CorsairGame {

// Keeps the lighting state of the current level's biome. It only records the state and never calls
// the peripheral facade; it removes itself in its first frame, so in play it records nothing after
// that unless a machine action asks for it again.
class CorsairManager : public SingletonBehaviour<CorsairManager> {
public:
    static constexpr const char* GameName = "Gravik";

    // None until a level scene records one.
    std::optional<std::string> biomeState;
    bool initialized = false;

    // Nothing sets `initialized`, so this is always false.
    static bool Initialized() { return HasInstance() && Instance().initialized; }

    // Only in a level scene: the given state, or without one the state of the level's chapter
    // (none for a chapter without a biome).
    void SetBiomeState(std::optional<std::string> state);

protected:
    void Initialize() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnScreenLoaded(GameScreen screen);
};

}  // namespace CorsairGame

}  // namespace Gravik
