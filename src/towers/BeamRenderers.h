#pragma once
#include <vector>

#include "engine/base/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Event.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Routine.h"
#include "engine/scene/SceneObject.h"

namespace engine {
class LineRenderer;
class Material;
class Transform;
}  // namespace engine

namespace Gravik {

// Joins a from-point and a to-point (fixed, or two transforms it follows); its head travels from
// the one to the other at TravelSpeed and DestinationReached is raised once when it arrives.
// The drawing styles derive from it.
class BeamRenderer : public engine::Behaviour {
public:
    // Scene fields.
    bool UseTransforms = false;
    engine::Handle<engine::Transform> FromTransform;
    engine::Handle<engine::Transform> ToTransform;
    engine::Vector3 FromPosition;
    engine::Vector3 ToPosition;
    float TravelSpeed = 0.0f;

    engine::Event<engine::Vector3, engine::Vector3> DestinationReached;

    engine::Vector3 HeadPosition() const { return headPosition; }
    bool HasReachedDestination() const { return hasReachedDestination; }
    // Set by the owner: the beam ends at a wall (the head's arrival look).
    bool HitsWall() const { return hitsWall; }
    void HitsWall(bool value) { hitsWall = value; }

    engine::Vector3 ActiveFromPosition() const;
    engine::Vector3 ActiveToPosition() const;
    engine::Vector3 Direction() const;
    // The length drawn so far.
    float Magnitude() const;
    // The middle of the drawn part.
    engine::Vector3 Center() const;

    // Starts drawing from the from-point / stops and collapses the line.
    virtual void Show() {}
    virtual void Hide() {}

protected:
    // The first line renderer in the hierarchy; without one a beam draws nothing but still
    // travels and arrives.
    engine::LineRenderer* FindLine();
    void Arrive();

    engine::Vector3 headPosition;
    bool hasReachedDestination = false;
    bool hitsWall = false;
    engine::Handle<engine::LineRenderer> lineRenderer;
    engine::RoutineHandle routine;
};

// A straight line from the from-point to the head, with an optional scrolling texture that runs
// one way while the head travels and the other once it has arrived.
class SimpleBeamRenderer : public BeamRenderer {
public:
    static constexpr float arrivalDistance = 0.1f;

    bool Scrolls = false;
    float ScrollSpeed = 0.5f;

    void Show() override;
    void Hide() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Routine Draw();

    float scrollOffset = 0.0f;
    engine::Handle<engine::Material> material;
};

// A jittering zig-zag of Lines strands between the from-point and the head, redrawn every
// RedrawFrequency seconds; it counts as arrived within 1 unit of the to-point.
class LightningBeamRenderer : public BeamRenderer {
public:
    static constexpr float arrivalDistance = 1.0f;

    int32_t Lines = 3;
    float SegmentsPerUnit = 3.0f;
    float Variation = 0.6f;
    float RedrawFrequency = 0.05f;

    // The points of one redraw from f to the head h: Lines strands of |h - f| x SegmentsPerUnit
    // points each (truncated), even strands running out, odd ones back.
    static std::vector<engine::Vector3> StrandPoints(engine::Vector3 f, engine::Vector3 h, int32_t lines,
                                                     float segmentsPerUnit, float variation);

    void Show() override;
    void Hide() override;

private:
    engine::Routine Draw();
};

// Places sprites at a beam's head and start, and swaps the head's look when the beam arrives:
// the collide head at a wall, else the falloff head.
class BeamHeadTailRenderer : public engine::Behaviour {
public:
    bool AlwaysShowMovingHead = false;
    engine::Handle<engine::SceneObject> BeamHeadMoving;
    engine::Handle<engine::SceneObject> BeamHeadCollide;
    engine::Handle<engine::SceneObject> BeamHeadFalloff;
    engine::Handle<engine::SceneObject> BeamTail;
    engine::Handle<Gravik::BeamRenderer> BeamRenderer;

    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void OnDestinationReached(engine::Vector3 from, engine::Vector3 to);
};

// Strings beam renderers into a chain through Targets and draws the links one after the other,
// each starting when the one before has arrived.
class BeamPathRenderer : public engine::Behaviour {
public:
    float TravelSpeed = 0.0f;
    engine::Handle<engine::SceneObject> BounceTemplate;
    std::vector<engine::Handle<engine::Transform>> Targets;

    engine::Event<engine::Transform*, engine::Transform*> DestinationReached;
    engine::Event<engine::Transform*, engine::Transform*> FinalDestinationReached;

    const std::vector<engine::Handle<BeamRenderer>>& bounces() const { return links; }

    // Redraws from link startIndex on (the links before stay as drawn).
    void Show(int startIndex);
    void Hide(int startIndex);
    // As many links as targets: new ones from BounceTemplate, named "Bounce_<index>"; surplus
    // links are destroyed with their objects.
    void Init();

private:
    engine::Routine DrawLinks(int startIndex);

    std::vector<engine::Handle<BeamRenderer>> links;
    engine::RoutineHandle routine;
};

}  // namespace Gravik
