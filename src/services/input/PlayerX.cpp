/*
 * Fixes in one place which two actions make up movement, and their order.
 */
#include "services/input/PlayerX.h"

#include "services/input/InputConsts.h"

namespace Gravik {

engine::Vector2 PlayerX::GetMovementAxis(const engine::Player& player) {
    return player.GetAxis2DRaw(InputConsts::Action::Move_Horizontally, InputConsts::Action::Move_Vertically);
}

}  // namespace Gravik
