/*
 * Sizes the sprites of tree blocks and sways single tree tops. AnimateTrees shares one list of
 * tree tops per World: Awake empties it, and Start either adds the tree's top and plays its own
 * tweens or, once the list is full, picks a top from it to follow. LateUpdate then copies that
 * top's pose every frame, so only the listed trees pay for tweens.
 */
#include "world/Trees.h"

#include <cmath>

#include "core/collections/CollectionX.h"
#include "core/scene/ComponentX.h"
#include "engine/base/Random.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/tween/SceneTween.h"

using engine::SpriteRenderer;
using engine::Vector2;
using engine::Vector3;
using namespace Gravik;

namespace Gravik {

void TreeGroup::SetupTreeSprites() {
    // The default 2 x 3 block is 6 units wide and 6 high: the crowns take 6 x 4 and the trunk row
    // the lowest 6 x 2.
    const float width = 3.0f * static_cast<float>(Width);
    const float height = 2.0f * static_cast<float>(Height);
    auto rendererAt = [this](const char* path) -> SpriteRenderer* {
        engine::Transform* t = transform().Find(path);
        return t ? t->sceneObject().GetComponent<SpriteRenderer>() : nullptr;
    };
    // Handles already found are kept, so a later call only applies a changed Width or Height. A
    // missing child leaves its handle empty and its steps are skipped.
    if (!topSpriteRenderer_) topSpriteRenderer_ = rendererAt("Core/Top");
    if (!bottomSpriteRenderer_) bottomSpriteRenderer_ = rendererAt("Core/Bottom");
    if (SpriteRenderer* top = topSpriteRenderer_.get()) {
        top->drawMode = engine::SpriteDrawMode::Tiled;
        top->size = Vector2(width, height - 2.0f);
    }
    if (SpriteRenderer* bottom = bottomSpriteRenderer_.get()) {
        bottom->drawMode = engine::SpriteDrawMode::Tiled;
        bottom->size = Vector2(width, 2.0f);
    }
    if (transform().childCount() > 0) transform().GetChild(0)->sceneObject().SetName("Core");
    // An odd width needs no shift and an even one half a unit. The height is twice a whole number,
    // so y is shifted by 0.5 for any block.
    const Vector3 offset(static_cast<int>(width) % 2 == 1 ? 0.0f : 0.5f,
                         static_cast<int>(height) % 2 == 1 ? 0.0f : 0.5f, 0.0f);
    if (SpriteRenderer* top = topSpriteRenderer_.get()) top->transform().SetLocalPosition(offset);
    if (SpriteRenderer* bottom = bottomSpriteRenderer_.get()) bottom->transform().SetLocalPosition(offset);
}

std::vector<engine::Handle<engine::Transform>>& AnimateTrees::templates() {
    // The current World's trees; they go with it.
    return engine::WorldState<std::vector<engine::Handle<engine::Transform>>>();
}

void AnimateTrees::Awake() {
    // The first tree of a newly loaded scene forgets the trees of the one before.
    if (!templates().empty()) templates().clear();
}

void AnimateTrees::Start() {
    auto& list = templates();
    if (static_cast<int>(list.size()) < MaxTemplates) {
        list.push_back(TopSprite);
        // A generator of the tree's own, seeded from where it stands, so the sway is the same
        // every run (however the level was reached) without resetting the shared sequence.
        const Vector3 at = transform().position();
        engine::Rng rng(static_cast<uint32_t>(std::lround(at.x * 8.0f)) * 73856093u ^
                        static_cast<uint32_t>(std::lround(at.y * 8.0f)) * 19349663u);
        // The delay is drawn before the duration; swapping the two would change the sway of every
        // tree, as both come from one seeded sequence.
        const float delay = rng.Range(MinDelay, MaxDelay);
        const float duration = rng.Range(MinDuration, MaxDuration);
        for (const auto& tween : Tweens)
            if (tween) {
                // The wait is done once by DoIn below, so the tween's own delay must not add to
                // it. One shared duration keeps the tree's tweens in step.
                tween->delay = 0.0f;
                tween->duration = duration;
            }
        // A handle instead of a bare this, because the tree may be destroyed during the wait of up
        // to 1.5 seconds.
        engine::Handle<AnimateTrees> self(this);
        ComponentX::DoIn(
            this,
            [self](const CallArgs&) {
                if (self) self->PlayAnimation();
            },
            delay);
        return;
    }
    // The list holds at least MaxTemplates entries here, so there is always one to pick.
    template_ = CollectionX::GetRandom(list);
    // Destroys the whole object that carries each tween, so a tween must not sit on an object this
    // tree still needs.
    for (const auto& tween : Tweens)
        if (tween) Destroy(&tween->sceneObject());
}

void AnimateTrees::PlayAnimation() {
    for (const auto& tween : Tweens)
        if (tween) tween->Play();
}

// Does nothing for a tree that runs its own tweens, since its template_ was never set. If the
// followed top is destroyed, this one keeps its last pose. Position is not copied, so each top
// stays on its own trunk.
void AnimateTrees::LateUpdate() {
    engine::Transform* source = template_.get();
    engine::Transform* top = TopSprite.get();
    if (!source || !top) return;
    top->SetLocalRotation(source->localRotation());
    top->SetLocalScale(source->localScale());
}

}  // namespace Gravik

GRAVIK_REFLECT(TreeGroup, "TreeGroup") {
    type.Base<engine::Behaviour>().Field("Width", &TreeGroup::Width).Field("Height", &TreeGroup::Height);
}

GRAVIK_REFLECT(AnimateTrees, "AnimateTrees") {
    type.Base<engine::Behaviour>()
        .Field("TopSprite", &AnimateTrees::TopSprite)
        .Field("Tweens", &AnimateTrees::Tweens);
}
