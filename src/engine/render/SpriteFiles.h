#pragma once

namespace engine {

// Registers the image kinds (Sprite, Texture2D) with Resources. Runs from a static initialiser
// of the render module; calling it again does nothing.
void InstallSpriteLoaders();

}  // namespace engine
