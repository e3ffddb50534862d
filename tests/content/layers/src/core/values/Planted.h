#pragma once
#include "core/values/Helper.h"

#include "app/screens/Pause.h"
