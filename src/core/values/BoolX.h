#pragma once

struct BoolX {
    static int AsInt(bool value) { return value ? 1 : 0; }
};
