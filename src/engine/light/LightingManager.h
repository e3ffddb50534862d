#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/RenderContext.h"
#include "engine/scene/Behaviour.h"

namespace engine {

class Camera;
class Texture2D;

// How one light buffer is laid over a camera's picture: Multiply darkens what the lights do not
// reach (the usual), Additive only adds light.
struct LightBufferSettings {
    int32_t buffer = 0;
    bool drawn = true;
    BlendMode blend = BlendMode::Multiply;
};

// The light buffers a camera draws. Camera 0 is the main camera; other ids name views that do not
// exist at run time (such as an editor's scene view) and draw nothing.
struct LightCameraSettings {
    int32_t camera = 0;
    std::vector<LightBufferSettings> buffers;
};

// Draws the lights over the pictures of the cameras in its settings list, after the scene and
// before the overlays (UI is not lit). Each drawn buffer that holds at least one live light
// becomes a light map (coarse texels, smoothed when drawn) laid over the picture; point lights
// are shadowed by the light colliders through a ray cast per direction on the texel grid. An
// empty list draws no lighting at all. One manager is in charge: the last one enabled.
class LightingManager : public Behaviour {
public:
    LightingManager();
    ~LightingManager() override;

    // Starts as main camera, buffer 0, multiplied.
    std::vector<LightCameraSettings> cameraSettings;
    void SetCameraSettings(std::vector<LightCameraSettings> settings) {
        cameraSettings = std::move(settings);
    }
    // Screen pixels per light-map texel along each axis (at least 1); larger is cheaper and softer.
    int32_t pixelsPerTexel = 4;

    void OnEnable() override;
    void OnDisable() override;

    // The manager in charge, or nullptr.
    static LightingManager* Instance();

    // Engine use: the light pass for the camera the context is drawing.
    void DrawLights(RenderContext& context);

private:
    struct Map;
    std::vector<std::unique_ptr<Map>> maps_;
};

}  // namespace engine
