/*
 * Fills a new texture with one colour, looping over the texture's own size because the engine may
 * refuse the requested one.
 */
#include "core/values/Texture2DUtility.h"

using namespace engine;

namespace Gravik {

Texture2D* Texture2DUtility::Create(int width, int height, Color color) {
    auto* texture = new Texture2D(width, height);
    for (int x = 0; x < texture->width(); ++x)
        for (int y = 0; y < texture->height(); ++y) texture->SetPixel(x, y, color);
    texture->Apply();
    return texture;
}

}  // namespace Gravik
