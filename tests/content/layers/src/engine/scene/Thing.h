#pragma once
#include "core/values/Helper.h"
#include "engine/base/Planted.h"
