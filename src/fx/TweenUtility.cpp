/*
 * Moves objects through the air with tween sequences, drawing them on a flight sorting layer on
 * the way. Drop and jump both call BeginFlight, which records the flight and stops an older one,
 * then build a sequence and pass it to Launch. Launch ties OnPlayArialAnimation to the start and
 * Land to the end, and the shared AerialAnimationArgs carries the object's original layers and
 * orders between them. The Flights service keeps the latest flight of each entity id, so that a
 * replacement can inherit those originals.
 */
#include "fx/TweenUtility.h"

#include <map>
#include <utility>

#include "core/scene/SceneObjectX.h"
#include "core/scene/TransformX.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "shared/EntityManager.h"

using namespace engine;

namespace Gravik {

namespace {

// The flight each entity id has in the air or waiting, so that a flight started over it keeps
// the originals it recorded.
struct Flights : WorldService {
    explicit Flights(World&) {}
    std::map<int32_t, std::shared_ptr<TweenUtility::AerialAnimationArgs>> byId;
};

Flights& CurrentFlights() {
    return World::Current()->Service<Flights>();
}

void Land(int32_t id, const std::shared_ptr<TweenUtility::AerialAnimationArgs>& args) {
    Flights& flights = CurrentFlights();
    // The entry goes only if it is still this flight's, since a newer flight under the same id
    // needs its own. It goes before the callback below, so a flight started from OnComplete finds
    // no finished one to inherit from and keeps its entry.
    if (auto it = flights.byId.find(id); it != flights.byId.end() && it->second == args)
        flights.byId.erase(it);
    TweenUtility::OnCompleteArialAnimation(*args);
}

void Launch(SequenceHandle sequence, int32_t id, float delay,
            std::shared_ptr<TweenUtility::AerialAnimationArgs> args) {
    // Both callbacks share ownership of args, which keeps the record alive after the launching
    // function returns. The id is what BeginFlight later kills the sequence by.
    sequence.OnPlay([args] { TweenUtility::OnPlayArialAnimation(*args); })
        .OnComplete([id, args] { Land(id, args); })
        .SetId(id)
        .SetDelay(delay);
}

}  // namespace

float TweenUtility::GetTargetY(const SceneObject& object, const Vector3& endPosition, float height) {
    // The height is added to the midpoint of both ends: from y 2 to y 4 with height 3, the top is
    // 3 + 3 = 6.
    return (endPosition.y + object.transform().position().y) / 2.0f + height;
}

std::shared_ptr<TweenUtility::AerialAnimationArgs> TweenUtility::BeginFlight(SceneObject& object,
                                                                             Callback onComplete) {
    auto args = std::make_shared<AerialAnimationArgs>();
    args->SceneObject = &object;
    args->OnComplete = std::move(onComplete);
    int32_t id = EntityManager::GetID(object);
    Flights& flights = CurrentFlights();
    if (auto running = flights.byId.find(id); running != flights.byId.end()) {
        // The replaced flight may have put the object on the flight layers already: its originals
        // are the object's own, the ones this flight must give back.
        const AerialAnimationArgs& old = *running->second;
        // A flight replaced before it began to play has changed nothing, so there is nothing to
        // inherit and this one records its own originals. The object is compared too, so originals
        // taken from another object under the same id are not used.
        if (old.prepared && old.SceneObject.get() == &object) {
            args->OriginalLayers = old.OriginalLayers;
            args->Sprites = old.Sprites;
            args->SortingGroups = old.SortingGroups;
            args->SpriteSortingOrders = old.SpriteSortingOrders;
            args->SortingGroupSortingOrders = old.SortingGroupSortingOrders;
            args->prepared = true;
        }
    }
    // This has to come before Launch gives the new sequence the same id, or the new flight would
    // be killed as well.
    Tweens::Kill(id, false);
    flights.byId[id] = args;
    return args;
}

void TweenUtility::PlayDropAnimation(SceneObject& object, const Vector3& endPosition, float delay,
                                     Callback onComplete, Callback onFalling) {
    auto args = BeginFlight(object, std::move(onComplete));
    Transform& transform = object.transform();
    // Scaled to zero at once and not when the sequence plays, so the object does not show at full
    // size during the delay.
    TransformX::SetLocalScale(transform, 0.0f);
    // Taken from the object's height at the call; moving it during the delay does not change the
    // top.
    float top = GetTargetY(object, endPosition, DropAnimationHeight);
    const float half = DropAnimationDuration / 2.0f;
    Handle<SceneObject> target(&object);

    SequenceHandle growth = Tweens::NewSequence();
    growth.Append(Tweens::Scale(transform, 1.1f, half).SetEase(Ease::OutElastic))
        .Append(Tweens::Scale(transform, 1.0f, half).SetEase(Ease::InQuart));
    SequenceHandle sequence = Tweens::NewSequence();
    // The rise and the fall follow each other, with onFalling called between them at the top. The
    // sideways move and the growth are inserted at 0, so they run alongside both halves.
    sequence
        .Append(Tweens::MoveY(transform, top, half).SetEase(Ease::OutQuart).OnComplete([target, onFalling] {
            if (onFalling && target) onFalling(*target.get());
        }))
        .Append(Tweens::MoveY(transform, endPosition.y, half).SetEase(Ease::OutBounce))
        .Insert(0, Tweens::MoveX(transform, endPosition.x, DropAnimationDuration))
        .Insert(0, growth);
    Launch(sequence, EntityManager::GetID(object), delay, args);
}

void TweenUtility::PlayJumpAnimation(SceneObject& object, SceneObject& shadow, const Vector3& endPosition,
                                     float delay, float heightPerDistance, float jumpSpeed,
                                     float minShadowSize, Ease landEase, Callback onComplete,
                                     Callback onFalling) {
    auto args = BeginFlight(object, std::move(onComplete));
    Transform& transform = object.transform();
    Transform& shadowTransform = shadow.transform();
    float distance = Vector3::Distance(transform.position(), endPosition);
    float top = GetTargetY(object, endPosition, distance * heightPerDistance);
    // A distance of 6 at speed 3 takes 2 s, 1 s up and 1 s down. A speed of zero or less gives a
    // duration of 0 and avoids the division.
    float duration = jumpSpeed > 0 ? distance / jumpSpeed : 0.0f;
    float half = duration * 0.5f;
    Handle<SceneObject> target(&object);

    SequenceHandle growth = Tweens::NewSequence();
    growth.Append(Tweens::Scale(transform, 1.1f, half).SetEase(Ease::OutElastic))
        .Append(Tweens::Scale(transform, 1.0f, half).SetEase(Ease::InQuart));
    SequenceHandle shadowSize = Tweens::NewSequence();
    // The shadow shrinks while the object rises and grows back with the same ease as the fall, so
    // the two land together.
    shadowSize.Append(Tweens::Scale(shadowTransform, minShadowSize, half))
        .Append(Tweens::Scale(shadowTransform, 1.0f, half).SetEase(landEase));
    SequenceHandle sequence = Tweens::NewSequence();
    // The shadow moves in y for only 0.7 of the duration: in a 2 s jump it reaches the end's y
    // after 1.4 s, but its x after the full 2 s, level with the object.
    sequence
        .Append(Tweens::MoveY(transform, top, half).SetEase(Ease::OutQuart).OnComplete([target, onFalling] {
            if (onFalling && target) onFalling(*target.get());
        }))
        .Append(Tweens::MoveY(transform, endPosition.y, half).SetEase(landEase))
        .Insert(0, Tweens::MoveX(transform, endPosition.x, duration))
        .Insert(0, growth)
        .Insert(0, Tweens::MoveX(shadowTransform, endPosition.x, duration))
        .Insert(0, Tweens::MoveY(shadowTransform, endPosition.y, duration * 0.7f))
        .Insert(0, shadowSize);
    Launch(sequence, EntityManager::GetID(object), delay, args);
}

void TweenUtility::OnPlayArialAnimation(AerialAnimationArgs& args) {
    SceneObject* object = args.SceneObject.get();
    if (!object) return;
    // Inherited originals must not be read again: the object may already carry the flight values,
    // which would then be restored on landing as if they were its own.
    if (!args.prepared) {
        args.OriginalLayers = SceneObjectX::GetAllLayersRecursive(*object);
        args.Sprites.clear();
        args.SpriteSortingOrders.clear();
        // Each sprite and its order are added together, so one index fits both lists on landing;
        // the groups below keep the same rule.
        for (SpriteRenderer* sprite : object->GetComponentsInChildren<SpriteRenderer>()) {
            args.Sprites.emplace_back(sprite);
            args.SpriteSortingOrders.push_back(sprite->sortingOrder);
        }
        args.SortingGroups.clear();
        args.SortingGroupSortingOrders.clear();
        for (SortingGroup* group : object->GetComponentsInChildren<SortingGroup>()) {
            args.SortingGroups.emplace_back(group);
            args.SortingGroupSortingOrders.push_back(group->sortingOrder);
        }
        args.prepared = true;
    }
    SceneObjectX::SetAllLayersRecursive(*object, 0);
    for (const auto& sprite : args.Sprites) {
        // A renderer can be gone by now, above all one inherited from an earlier flight.
        if (!sprite) continue;
        sprite->sortingLayerName = FlightSortingLayer;
        sprite->sortingOrder = FlightSortingOrder;
    }
    for (const auto& group : args.SortingGroups) {
        if (!group) continue;
        group->sortingLayerName = FlightSortingLayer;
        group->sortingOrder = FlightSortingOrder;
    }
}

void TweenUtility::OnCompleteArialAnimation(AerialAnimationArgs& args) {
    SceneObject* object = args.SceneObject.get();
    // Without its object a flight ends silently, and OnComplete is not called either.
    if (!object) return;
    if (args.prepared) {
        SceneObjectX::SetAllLayersRecursive(*object, args.OriginalLayers);
        for (size_t i = 0; i < args.Sprites.size(); ++i) {
            if (SpriteRenderer* sprite = args.Sprites[i].get()) {
                // The order returns to its recorded value, but the layer name becomes
                // LandedSortingLayer whatever it was before, as no name is recorded.
                sprite->sortingLayerName = LandedSortingLayer;
                sprite->sortingOrder = args.SpriteSortingOrders[i];
            }
        }
        for (size_t i = 0; i < args.SortingGroups.size(); ++i) {
            if (SortingGroup* group = args.SortingGroups[i].get()) {
                group->sortingLayerName = LandedSortingLayer;
                group->sortingOrder = args.SortingGroupSortingOrders[i];
            }
        }
    }
    // Called last, so the callback finds the layers and orders already put back and can start
    // another flight from there.
    if (args.OnComplete) args.OnComplete(*object);
}

}  // namespace Gravik
