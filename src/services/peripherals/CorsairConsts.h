/*
 * Gives the names that callers pass as plain text to the Corsair facade, split by whether they are
 * meant for its state calls or its event calls. The compiler cannot check such a name, and the
 * facade returns false for every one, so a misspelling would not show in this build.
 */
#pragma once

namespace Gravik {

// The lighting states and one-shot events the game sends to the peripheral facade, by the names the
// SDK's profiles define.
namespace CorsairConsts {

// For CgSdkSetState and CgSdkClearState. Both take the name, so use the same constant to set a
// state and to clear it.
struct States {
    static constexpr const char* Biome_Forest = "SDKL_EnvAutumn";
    static constexpr const char* Biome_FungiCaves = "SDKL_EnvDarkRed";
    static constexpr const char* Biome_AncientRuins = "SDKL_EnvDarkGrey";
    static constexpr const char* Biome_CrystalCaves = "SDKL_EnvDarkBlue";
    static constexpr const char* Biome_MagmaMines = "SDKL_Crimson";
    static constexpr const char* Biome_Barrens = "SDKL_EnvSand";
    static constexpr const char* Combat = "GRVK_Combat";
    static constexpr const char* Gravik_LowHealth = "SDKL_Injured";
    static constexpr const char* Gravik_Die = "SDKL_FadeToGrey";
    static constexpr const char* MainMenu = "SDKL_FirePurple";
};

// For CgSdkSetEvent. Unlike a state, an event has no call that clears it by name;
// CgSdkClearAllEvents takes none.
struct Events {
    static constexpr const char* Gravik_TakeDamage = "SDKL_AlertEdgesRed";
    static constexpr const char* Gravik_Build = "GRVK_Build";
    static constexpr const char* Gravik_Recall = "GRVK_Recall";
    static constexpr const char* Collect_NewPowerStone = "SDKL_SplashLime";
    static constexpr const char* Collect_HealthPotion = "SDKL_LootRed";
    static constexpr const char* Collect_Armor = "SDKL_LootBlue";
    static constexpr const char* Collect_Key = "SDKL_LootYellow";
    static constexpr const char* Collect_GenericItem = "SDKL_LootGrey";
    static constexpr const char* Battle_Start = "SDKL_WaveUpRed";
    static constexpr const char* Battle_Complete = "SDKL_WaveDownGreen";
    static constexpr const char* Quest_Assigned = "SDKL_PulseBarOrange";
    static constexpr const char* Quest_Complete = "SDKL_PulseStarOrange";
    static constexpr const char* Boss_Start = "SDKL_PillarsWhite";
    static constexpr const char* Boss_Complete = "SDKL_FireworksYellowWhiteOrange";
};

}  // namespace CorsairConsts

}  // namespace Gravik
