#pragma once
#include "engine/render/Camera.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace Gravik {

// The world-map scene's settings; it does nothing by itself.
class WorldMap : public engine::Behaviour {
public:
    int Zoom = 4;
    engine::Handle<engine::Camera> mainCamera;
};

}  // namespace Gravik
