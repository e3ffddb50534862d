#pragma once
// The math types in one include.
#include "engine/base/Bounds.h"
#include "engine/base/Color.h"
#include "engine/base/Mathf.h"
#include "engine/base/Quaternion.h"
#include "engine/base/Rect.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"
#include "engine/base/Vector4.h"
#include "engine/base/VectorInt.h"
