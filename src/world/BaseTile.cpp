#include "world/BaseTile.h"

#include <algorithm>

bool BaseTile::HasTag(::TileTag tag) const {
    return std::find(TileTags.begin(), TileTags.end(), tag) != TileTags.end();
}

PitType BaseTile::GetPitType() const {
    if (TileTag == ::TileTag::Pit || HasTag(::TileTag::Pit)) return PitType::Pit;
    if (TileTag == ::TileTag::Water || HasTag(::TileTag::Water)) return PitType::Water;
    return PitType::Pit;
}
