#pragma once
#include "engine/io/Store.h"
#include "engine/render/Sprite.h"
