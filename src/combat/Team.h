#pragma once
#include "engine/base/Enum.h"

namespace Gravik {

// The side an entity fights on: the hero and its towers, the monsters, or neither.
GRAVIK_ENUM(Team, int, (Hero, 0), (Monster, 1), (None, 2));

struct TeamX {
    // Hero and Monster face each other; every other value has no opponent.
    static Team OpponentTeam(Team team) {
        switch (team) {
            case Team::Hero:
                return Team::Monster;
            case Team::Monster:
                return Team::Hero;
            default:
                return Team::None;
        }
    }
};

}  // namespace Gravik
