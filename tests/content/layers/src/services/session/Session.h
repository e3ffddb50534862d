#pragma once
#include "combat/Health.h"
