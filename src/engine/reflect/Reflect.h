#pragma once
// The run-time type system: registration (GRAVIK_REFLECT), the registry and value codecs.
#include "engine/reflect/Codec.h"
#include "engine/reflect/DecodeError.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/reflect/TypeInfo.h"
