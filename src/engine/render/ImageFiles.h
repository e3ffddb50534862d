#pragma once
#include <memory>

#include "engine/render/Texture2D.h"

namespace engine::detail {

// A texture (applied) from RGBA32 rows given top row first, as SDL surfaces hold them.
std::unique_ptr<Texture2D> TextureFromTopDownRows(const void* pixels, int pitch, int width, int height);

}  // namespace engine::detail
