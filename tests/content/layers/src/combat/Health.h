#pragma once
#include "world/Tiles.h"
