#pragma once
#include "world/TileCodec.h"
