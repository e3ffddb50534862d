#pragma once
#include "engine/base/Color.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace engine {

// A user-interface picture: a sprite tinted by `color`.
class Image : public Behaviour {
public:
    Handle<Sprite> sprite;
    Color color = Color::white();
};

}  // namespace engine
