#pragma once
#include "engine/reflect/Codec.h"
