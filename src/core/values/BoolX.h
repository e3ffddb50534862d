/*
 * Maps true to 1 and false to 0, holding no state.
 */
#pragma once

namespace Gravik {

struct BoolX {
    static int AsInt(bool value) { return value ? 1 : 0; }
};

}  // namespace Gravik
