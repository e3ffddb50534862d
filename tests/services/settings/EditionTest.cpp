#include <gtest/gtest.h>

#include "engine/assets/Resources.h"
#include "services/settings/GravikApplicationSettings.h"

using namespace Gravik;

using Game = GravikApplicationSettings::Game;

namespace {

class EditionTest : public ::testing::Test {
protected:
    void TearDown() override { GravikApplicationSettings::UseEdition(std::nullopt); }
};

// The content ships one settings asset per edition, each of its own edition, and a plain run reads
// the full game's: there is no second copy of it.
TEST_F(EditionTest, EachEditionReadsItsOwnAsset) {
    EXPECT_EQ(GravikApplicationSettings::InstanceResourcePath(), "Editions/Gravik/GravikApplicationSettings");
    EXPECT_FALSE(engine::Resources::TryLoad<GravikApplicationSettings>("GravikApplicationSettings"));
    for (Game game : {Game::Gravik, Game::GravikClassicTD, Game::GravikPrologue}) {
        const std::string name = GravikApplicationSettings::EditionName(game);
        SCOPED_TRACE(name);
        EXPECT_EQ(GravikApplicationSettings::ParseEdition(name), game);
        GravikApplicationSettings::UseEdition(game);
        EXPECT_EQ(GravikApplicationSettings::InstanceResourcePath(),
                  "Editions/" + name + "/GravikApplicationSettings");
        const auto* asset = engine::Resources::TryLoad<GravikApplicationSettings>(
            GravikApplicationSettings::InstanceResourcePath());
        ASSERT_NE(asset, nullptr);
        EXPECT_EQ(asset->GameMode, game);
        EXPECT_FALSE(asset->Version.empty());
        EXPECT_FALSE(asset->EnableCheats);
        // Without its asset, the edition asked for is still the one the defaults are made for.
        EXPECT_EQ(GravikApplicationSettings().GameMode, game);
    }
    EXPECT_EQ(GravikApplicationSettings::ParseEdition("gravik"), std::nullopt);
}

}  // namespace
