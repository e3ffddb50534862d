#pragma once

namespace engine {
class SpriteRenderer;
}

namespace Gravik {

struct SpriteRendererX {
    // Replaces the renderer colour's alpha, keeping red, green and blue.
    static void SetAlpha(engine::SpriteRenderer& sprite, float alpha);
};

}  // namespace Gravik
