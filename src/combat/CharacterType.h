#pragma once
#include <cstdint>

#include "engine/base/Enum.h"

namespace Gravik {

// The monster kinds; value 0 only keys the default loot tables.
GRAVIK_ENUM(CombatCharacterType, int32_t, (Any_DefaultLootTableUseOnly, 0), (GiantBat, 1), (GiantRat, 2),
            (GiantSpider, 3), (Poop, 4), (TrollBrute, 5), (TrollGrunt, 6), (TrollHunter, 7), (TrollRunt, 8),
            (TrollGuard, 9), (GnoblingSpearman, 10), (GnoblingGuard, 11), (GnoblingDartSpitter, 12),
            (Beefairy, 13), (GiantPoop, 14), (LilPoop, 15), (Wargboar, 16), (HellfireImp, 17),
            (StormboltImp, 18), (OgreSkullcrusher, 19), (OgreSkullsplitter, 20), (Necromancer, 21),
            (Skeleton, 22), (GiantSlime, 23), (Slime, 24), (LilSlime, 25), (Observer, 26), (Shrublin, 27),
            (Gobwasp, 28), (TrollSapper, 29), (Champimbomb, 30), (Cyclops, 31), (MagmaGolem, 32),
            (Salamander, 33), (TrollAssassin, 34), (TrollExecutioner, 35), (TrollGrenadier, 36),
            (TrollShaman, 37), (TrollCyborg, 38), (CreeperEyeball, 39));

// The characters that do not fight; 0 is the hero.
GRAVIK_ENUM(CharacterType, int32_t, (Gravik, 0), (Arik, 1), (Esben, 2), (Aerie, 3), (Vandra, 4),
            (ChiefTain, 5), (Karvemup, 6), (Kakaaw, 7), (Grombil, 8), (Elvaria, 9), (Sla, 10), (Fub, 11),
            (Blabamir, 12), (DwarfWarrior1, 13), (DwarfWarrior2, 14), (DwarfWarrior3, 15), (Bunny, 16),
            (Ginnar, 17));

}  // namespace Gravik
