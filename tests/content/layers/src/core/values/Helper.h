#pragma once
#include "engine/base/Planted.h"
