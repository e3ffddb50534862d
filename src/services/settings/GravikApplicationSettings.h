#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/objects/SingletonAsset.h"
#include "engine/base/Enum.h"

namespace Gravik {

// The build's configuration: which edition it is, its version text and the cheat switch. Loaded from
// the resources under "Editions/<edition name>/GravikApplicationSettings" (the full game's when no
// edition is asked for); nothing changes it at run time.
class GravikApplicationSettings : public SingletonAsset<GravikApplicationSettings> {
public:
    GRAVIK_NESTED_ENUM(Game, int32_t, (Gravik, 0), (GravikClassicTD, 1), (GravikPrologue, 2));

    GravikApplicationSettings();

    int32_t PrevGameMode = -1;
    std::string PrevVersion;
    Game GameMode = Game::Gravik;
    std::string Version;
    bool EnableCheats = false;

    // The scene-object save manager asks; saving is never switched off.
    bool DisabeSaveSystem() const { return false; }
    bool IsGravik() const { return GameMode == Game::Gravik; }
    bool IsGravikClassicTD() const { return GameMode == Game::GravikClassicTD; }
    bool IsGravikPrologue() const { return GameMode == Game::GravikPrologue; }
    bool IsGravikOrGravikPrologue() const { return IsGravik() || IsGravikPrologue(); }
    std::string GetBuildFolderName() const;

    // The edition's name ("Gravik", "GravikClassicTD", "GravikPrologue"); a value outside the three
    // is a build mistake, answered with the full game's name.
    static std::string EditionName(Game game);
    // The three names, in value order.
    static std::vector<std::string> EditionNames();
    static std::optional<Game> ParseEdition(std::string_view name);

    // Runs the process as another edition than the full game: its asset is read, and a default made
    // in its absence is of that edition. Takes effect only before the asset's first use.
    static void UseEdition(std::optional<Game> edition);
    static std::string InstanceResourcePath();

private:
    static std::optional<Game>& requestedEdition();
};

}  // namespace Gravik
