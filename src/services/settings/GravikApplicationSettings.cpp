/*
 * Ties the edition requested for the process to its settings asset. UseEdition stores the request,
 * InstanceResourcePath builds the asset's path from it, and the constructor takes it as the
 * initial GameMode. EditionName is the single mapping from value to name, which the path, the name
 * list and the parser share.
 */
#include "services/settings/GravikApplicationSettings.h"

#include "engine/base/Assert.h"
#include "engine/reflect/Reflect.h"

using namespace Gravik;

namespace Gravik {

// This initializer replaces the one GameMode has in the class, so an object made without asset
// data still matches the request.
GravikApplicationSettings::GravikApplicationSettings()
    : GameMode(requestedEdition().value_or(Game::Gravik)) {}

// A function-local static is built on first call, so the request can be set even while other
// files' globals are initializing.
std::optional<GravikApplicationSettings::Game>& GravikApplicationSettings::requestedEdition() {
    static std::optional<Game> edition;
    return edition;
}

void GravikApplicationSettings::UseEdition(std::optional<Game> edition) {
    requestedEdition() = edition;
}

// A run without an edition is the full game's, from the same asset as one that names it.
std::string GravikApplicationSettings::InstanceResourcePath() {
    return "Editions/" + EditionName(requestedEdition().value_or(Game::Gravik)) +
           "/GravikApplicationSettings";
}

// A new edition has to be added here, to the list in ParseEdition and to the switch in
// EditionName.
std::vector<std::string> GravikApplicationSettings::EditionNames() {
    return {EditionName(Game::Gravik), EditionName(Game::GravikClassicTD), EditionName(Game::GravikPrologue)};
}

std::optional<GravikApplicationSettings::Game> GravikApplicationSettings::ParseEdition(
    std::string_view name) {
    // The comparison is exact, case included: "GravikPrologue" is found, "gravikprologue" gives
    // none.
    for (Game game : {Game::Gravik, Game::GravikClassicTD, Game::GravikPrologue})
        if (EditionName(game) == name) return game;
    return std::nullopt;
}

std::string GravikApplicationSettings::GetBuildFolderName() const {
    // Follows the loaded GameMode, not the requested edition.
    switch (GameMode) {
        case Game::GravikPrologue:
            return "Build_Prologue";
        case Game::GravikClassicTD:
            return "Build_ClassicTD";
        default:
            return "Build";
    }
}

std::string GravikApplicationSettings::EditionName(Game game) {
    switch (game) {
        case Game::Gravik:
            return "Gravik";
        case Game::GravikClassicTD:
            return "GravikClassicTD";
        case Game::GravikPrologue:
            return "GravikPrologue";
    }
    GRAVIK_ASSERT(false, "APP: edition value outside Gravik, GravikClassicTD and GravikPrologue");
    return "Gravik";
}

}  // namespace Gravik

GRAVIK_REFLECT(GravikApplicationSettings::Game, "GravikApplicationSettings.Game") {
    type.Values();
}

GRAVIK_REFLECT(GravikApplicationSettings, "GravikApplicationSettings") {
    type.Base<engine::DataAsset>()
        .Field("PrevGameMode", &GravikApplicationSettings::PrevGameMode)
        .Field("PrevVersion", &GravikApplicationSettings::PrevVersion)
        .Field("GameMode", &GravikApplicationSettings::GameMode)
        .Field("Version", &GravikApplicationSettings::Version)
        .Field("EnableCheats", &GravikApplicationSettings::EnableCheats);
}
