#pragma once
#include <vector>

#include "engine/scene/Thing.h"
