/*
 * Moves a beam's head from its start to its end point in a routine that Show starts and Hide
 * stops, and draws a line as far as the head has come. The base type answers where the ends, head
 * and middle are; the two drawing styles write the head position, and call Arrive once per run
 * when it is close enough. The sprite placer reads that state each frame and changes the head's
 * look on the arrival event. The chain renderer gives each link its two transforms, shows it, and
 * waits for its arrival flag before it starts the next.
 */
#include "towers/BeamRenderers.h"

#include <cmath>
#include <string>

#include "core/scene/TransformX.h"
#include "core/values/Vector3X.h"
#include "engine/base/Random.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

using namespace engine;

namespace Gravik {

// ---- BeamRenderer.

Vector3 BeamRenderer::ActiveFromPosition() const {
    // A followed transform that is gone falls back to the fixed point. Nothing here copies the
    // transform's last place into that point, so the end jumps to whatever it was set to.
    if (UseTransforms) return FromTransform ? FromTransform->position() : FromPosition;
    return FromPosition;
}

Vector3 BeamRenderer::ActiveToPosition() const {
    if (UseTransforms) return ToTransform ? ToTransform->position() : ToPosition;
    return ToPosition;
}

// Taken from the two end points, not the head, so it does not depend on how far the beam has been
// drawn.
Vector3 BeamRenderer::Direction() const {
    return (ActiveToPosition() - ActiveFromPosition()).normalized();
}

float BeamRenderer::Magnitude() const {
    return Vector3::Distance(ActiveFromPosition(), headPosition);
}

// Half the drawn length along the beam: from (0,0) to (10,0) with the head at (4,0), Magnitude is
// 4 and the centre is (2,0), not (5,0).
Vector3 BeamRenderer::Center() const {
    return ActiveFromPosition() + Direction() * Magnitude() * 0.5f;
}

LineRenderer* BeamRenderer::FindLine() {
    if (!lineRenderer) lineRenderer = GetComponentInChildren<LineRenderer>(true);
    return lineRenderer.get();
}

// The flag is set before the event, so a listener that asks HasReachedDestination already gets
// true.
void BeamRenderer::Arrive() {
    hasReachedDestination = true;
    DestinationReached.Invoke(ActiveFromPosition(), ActiveToPosition());
}

// ---- SimpleBeamRenderer.

void SimpleBeamRenderer::Show() {
    // The material is fetched only when the line is first found here; calling FindLine earlier
    // elsewhere would skip it and leave nothing to scroll.
    if (!lineRenderer && FindLine()) material = lineRenderer->material();
    // Two routines running at once would both move the same head, so the old one is stopped first.
    if (routine) StopRoutine(routine);
    routine = StartRoutine(Draw());
    // With ScrollSpeed 0.5, the first Show makes it -0.5 for the journey, and Draw turns it back
    // to 0.5 on arrival.
    ScrollSpeed = -ScrollSpeed;
}

Routine SimpleBeamRenderer::Draw() {
    hasReachedDestination = false;
    // The head is placed only after a fixed step, so until then HeadPosition still gives the value
    // from the previous run.
    co_await FixedStep{};
    headPosition = ActiveFromPosition();
    // The loop does not end on arrival: the line keeps following moving ends, and the head chases
    // the to-point at TravelSpeed, until Hide or another Show stops it.
    while (true) {
        co_await EndOfFrame{};
        const Vector3 to = ActiveToPosition();
        headPosition = Vector3::MoveTowards(headPosition, to, TravelSpeed * Time::deltaTime());
        if (LineRenderer* line = lineRenderer.get()) {
            const Vector3 points[] = {ActiveFromPosition(), headPosition};
            line->SetPositions(points);
        }
        if (!hasReachedDestination && Vector3::Distance(headPosition, to) < arrivalDistance) {
            Arrive();
            ScrollSpeed = -ScrollSpeed;
        }
    }
}

void SimpleBeamRenderer::Update() {
    if (!lineRenderer || !Scrolls) return;
    scrollOffset += Time::deltaTime() * ScrollSpeed;
    if (Material* m = material.get()) m->SetMainTextureOffset({scrollOffset, 0.0f});
}

// Only the routine and the line are reset; the head position and the arrival flag keep their last
// values until Draw runs again.
void SimpleBeamRenderer::Hide() {
    if (routine) StopRoutine(routine);
    routine = {};
    if (LineRenderer* line = lineRenderer.get()) line->SetPositionCount(1);
}

void SimpleBeamRenderer::OnDestroy() {
    // The line renderer frees its own material copy with itself.
    material = {};
}

// ---- LightningBeamRenderer.

std::vector<Vector3> LightningBeamRenderer::StrandPoints(Vector3 f, Vector3 h, int32_t lines,
                                                         float segmentsPerUnit, float variation) {
    const float segment = 1.0f / segmentsPerUnit;
    const int m = static_cast<int>(Vector3::Distance(h, f) / segment);
    std::vector<Vector3> points;
    // A head less than one segment away gives no points, so nothing is drawn at the very start of
    // the journey.
    if (m <= 0 || lines <= 0) return points;
    points.reserve(static_cast<size_t>(lines * m));
    Rng& rng = Random::Presentation();
    for (int k = 0; k < lines; ++k) {
        // Reversing odd strands lets one continuous line pass through all of them. With f at 0, h
        // at 2.2 and 2 segments per unit, an even strand has 4 points at 0, 0.5, 1 and 1.5, and an
        // odd one at 2.2, 1.7, 1.2 and 0.7, before jitter.
        const Vector3 a = k % 2 == 0 ? f : h;
        const Vector3 b = k % 2 == 0 ? h : f;
        const Vector3 dir = (b - a).normalized();
        for (int j = 0; j < m; ++j) {
            const Vector2 r = rng.InsideUnitCircle();
            const float v = rng.Range(0.0f, variation);
            points.push_back(a + dir * (segment * static_cast<float>(j)) + Vector3(r.x * v, r.y * v, 0.0f));
        }
    }
    return points;
}

void LightningBeamRenderer::Show() {
    FindLine();
    if (routine) StopRoutine(routine);
    routine = StartRoutine(Draw());
}

Routine LightningBeamRenderer::Draw() {
    hasReachedDestination = false;
    headPosition = ActiveFromPosition();
    // The loop runs once per redraw, not per frame, so the step covers the whole interval: a speed
    // of 20 with 0.05 s between redraws moves the head 1 unit. It is worked out once, so a changed
    // TravelSpeed needs a new Show.
    const float step = TravelSpeed * RedrawFrequency;
    while (true) {
        const Vector3 f = ActiveFromPosition();
        const Vector3 to = ActiveToPosition();
        headPosition = Vector3::MoveTowards(headPosition, to, step);
        if (LineRenderer* line = lineRenderer.get())
            line->SetPositions(StrandPoints(f, headPosition, Lines, SegmentsPerUnit, Variation));
        if (!hasReachedDestination && Vector3::Distance(headPosition, to) < arrivalDistance) Arrive();
        co_await Seconds{RedrawFrequency};
    }
}

void LightningBeamRenderer::Hide() {
    if (routine) StopRoutine(routine);
    routine = {};
    if (LineRenderer* line = lineRenderer.get()) line->SetPositionCount(1);
}

// ---- BeamHeadTailRenderer.

namespace {
// An empty handle is skipped, which makes each head sprite optional.
void SetActive(const Handle<SceneObject>& object, bool active) {
    if (SceneObject* o = object.get()) o->SetActive(active);
}
}  // namespace

void BeamHeadTailRenderer::Start() {
    if (!BeamRenderer) BeamRenderer = GetComponent<Gravik::BeamRenderer>();
    if (Gravik::BeamRenderer* r = BeamRenderer.get())
        r->DestinationReached.Add(this, &BeamHeadTailRenderer::OnDestinationReached);
    SetActive(BeamHeadMoving, true);
    SetActive(BeamHeadCollide, false);
    SetActive(BeamHeadFalloff, false);
}

// The wall flag is read at this moment, so the owner has to set HitsWall before the beam arrives.
void BeamHeadTailRenderer::OnDestinationReached(Vector3, Vector3) {
    SetActive(BeamHeadMoving, AlwaysShowMovingHead);
    const Gravik::BeamRenderer* r = BeamRenderer.get();
    if (r && r->HitsWall())
        SetActive(BeamHeadCollide, true);
    else
        SetActive(BeamHeadFalloff, true);
}

void BeamHeadTailRenderer::LateUpdate() {
    const Gravik::BeamRenderer* r = BeamRenderer.get();
    if (!r) return;
    const float angle = Vector3X::ToAngle(r->Direction());
    // Hidden heads are moved too, so the one switched on at arrival is already being kept in
    // place.
    for (const Handle<SceneObject>* head : {&BeamHeadMoving, &BeamHeadCollide, &BeamHeadFalloff}) {
        SceneObject* o = head->get();
        if (!o) continue;
        o->transform().SetPosition(r->HeadPosition());
        TransformX::SetRotationZ(o->transform(), angle);
    }
    if (SceneObject* tail = BeamTail.get()) {
        tail->transform().SetPosition(r->ActiveFromPosition());
        TransformX::SetRotationZ(tail->transform(), angle);
    }
}

void BeamHeadTailRenderer::OnDestroy() {
    if (Gravik::BeamRenderer* r = BeamRenderer.get())
        r->DestinationReached.Remove(this, &BeamHeadTailRenderer::OnDestinationReached);
}

// ---- BeamPathRenderer.

void BeamPathRenderer::Show(int startIndex) {
    // The running routine indexes links across its waits, so it must be stopped before Init adds
    // or removes any.
    Hide(startIndex);
    Init();
    routine = StartRoutine(DrawLinks(startIndex));
}

void BeamPathRenderer::Hide(int startIndex) {
    // The chain has a single drawing routine, so it stops whatever the index; only the links from
    // startIndex on are collapsed.
    if (routine) StopRoutine(routine);
    routine = {};
    for (size_t i = static_cast<size_t>(std::max(startIndex, 0)); i < links.size(); ++i)
        if (BeamRenderer* link = links[i].get()) link->Hide();
}

void BeamPathRenderer::Init() {
    while (links.size() < Targets.size()) {
        const SceneObject* bounceTemplate = BounceTemplate.get();
        SceneObject* copy = bounceTemplate ? Instantiate(*bounceTemplate, transform().position(),
                                                         Quaternion::identity(), &transform())
                                           : nullptr;
        BeamRenderer* link = copy ? copy->GetComponentInChildren<BeamRenderer>(true) : nullptr;
        // Without a template or a beam renderer in its copy, the chain stays shorter than Targets.
        // DrawLinks then stops at the last link and does not raise FinalDestinationReached.
        if (!link) {
            if (copy) Object::Destroy(copy);
            break;
        }
        copy->SetName("Bounce_" + std::to_string(links.size()));
        link->UseTransforms = true;
        // Copied only on creation, so links that already exist keep their old speed when the
        // chain's TravelSpeed changes.
        link->TravelSpeed = TravelSpeed;
        link->SetEnabled(false);
        links.emplace_back(link);
    }
    while (links.size() > Targets.size()) {
        if (BeamRenderer* link = links.back().get()) Object::Destroy(&link->sceneObject());
        links.pop_back();
    }
}

// Link i runs from target i-1 to target i, and link 0 from this object: targets A and B give self
// to A, then A to B. A missing link or end stops the drawing there without a final event.
Routine BeamPathRenderer::DrawLinks(int startIndex) {
    for (size_t i = static_cast<size_t>(std::max(startIndex, 0)); i < Targets.size() && i < links.size();
         ++i) {
        BeamRenderer* link = links[i].get();
        Transform* from = i == 0 ? &transform() : Targets[i - 1].get();
        Transform* to = Targets[i].get();
        if (!link || !from || !to) co_return;
        link->FromTransform = from;
        link->ToTransform = to;
        link->Show();
        // A reused link can still hold true from its last run until its own Draw clears the flag,
        // so a frame's end passes before the flag is polled.
        co_await EndOfFrame{};
        while (links[i] && !links[i]->HasReachedDestination()) co_await EndOfFrame{};
        const Handle<Transform> fromHeld(from);
        const Handle<Transform> toHeld(to);
        DestinationReached.Invoke(fromHeld.get(), toHeld.get());
        if (i + 1 == Targets.size()) FinalDestinationReached.Invoke(fromHeld.get(), toHeld.get());
    }
}

}  // namespace Gravik

using namespace Gravik;

GRAVIK_REFLECT(BeamRenderer, "BeamRenderer") {
    type.Base<engine::Behaviour>()
        .Field("UseTransforms", &BeamRenderer::UseTransforms)
        .Field("FromTransform", &BeamRenderer::FromTransform)
        .Field("ToTransform", &BeamRenderer::ToTransform)
        .Field("FromPosition", &BeamRenderer::FromPosition)
        .Field("ToPosition", &BeamRenderer::ToPosition)
        .Field("TravelSpeed", &BeamRenderer::TravelSpeed);
}

GRAVIK_REFLECT(SimpleBeamRenderer, "SimpleBeamRenderer") {
    type.Base<BeamRenderer>()
        .Field("Scrolls", &SimpleBeamRenderer::Scrolls)
        .Field("ScrollSpeed", &SimpleBeamRenderer::ScrollSpeed);
}

GRAVIK_REFLECT(LightningBeamRenderer, "LightningBeamRenderer") {
    type.Base<BeamRenderer>()
        .Field("Lines", &LightningBeamRenderer::Lines)
        .Field("SegmentsPerUnit", &LightningBeamRenderer::SegmentsPerUnit)
        .Field("Variation", &LightningBeamRenderer::Variation)
        .Field("RedrawFrequency", &LightningBeamRenderer::RedrawFrequency);
}

GRAVIK_REFLECT(BeamHeadTailRenderer, "BeamHeadTailRenderer") {
    type.Base<engine::Behaviour>()
        .Field("AlwaysShowMovingHead", &BeamHeadTailRenderer::AlwaysShowMovingHead)
        .Field("BeamHeadMoving", &BeamHeadTailRenderer::BeamHeadMoving)
        .Field("BeamHeadCollide", &BeamHeadTailRenderer::BeamHeadCollide)
        .Field("BeamHeadFalloff", &BeamHeadTailRenderer::BeamHeadFalloff)
        .Field("BeamTail", &BeamHeadTailRenderer::BeamTail)
        .Field("BeamRenderer", &BeamHeadTailRenderer::BeamRenderer);
}

// Targets is not registered: the owner fills it in code before calling Show.
GRAVIK_REFLECT(BeamPathRenderer, "BeamPathRenderer") {
    type.Base<engine::Behaviour>()
        .Field("TravelSpeed", &BeamPathRenderer::TravelSpeed)
        .Field("BounceTemplate", &BeamPathRenderer::BounceTemplate);
}
