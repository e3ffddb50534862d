#pragma once
#include <cstdint>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace engine {
class SceneTween;
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace Gravik {

// A block of trees Width x Height trees large, drawn by the tiled sprites at "Core/Top" (the
// crowns) and "Core/Bottom" (the trunk row). One tree is 3 units wide and 2 high.
class TreeGroup : public engine::Behaviour {
public:
    int32_t Width = 2;
    int32_t Height = 3;

    void SetupTreeSprites();
    void Awake() override { SetupTreeSprites(); }

private:
    engine::Handle<engine::SpriteRenderer> topSpriteRenderer_;
    engine::Handle<engine::SpriteRenderer> bottomSpriteRenderer_;
};

// Sways a tree's top with the tweens of its template. At most MaxTemplates trees of a scene run
// their own tweens; every further tree copies the motion of one of them.
class AnimateTrees : public engine::Behaviour {
public:
    static constexpr float MinDelay = 0.0f;
    static constexpr float MaxDelay = 1.5f;
    static constexpr float MinDuration = 1.5f;
    static constexpr float MaxDuration = 2.0f;
    static constexpr int MaxTemplates = 10;

    engine::Handle<engine::Transform> TopSprite;
    std::vector<engine::Handle<engine::SceneTween>> Tweens;

    void PlayAnimation();
    // The tree top this tree copies; none when it animates itself.
    engine::Transform* Template() const { return template_.get(); }
    static int TemplateCount() { return static_cast<int>(templates().size()); }

    void Awake() override;
    void Start() override;
    void LateUpdate() override;

private:
    static std::vector<engine::Handle<engine::Transform>>& templates();
    engine::Handle<engine::Transform> template_;
};

}  // namespace Gravik
