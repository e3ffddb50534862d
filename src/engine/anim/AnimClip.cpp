/*
 * Shows a clip on a scene object by writing its sprite frame and curve values for a local time,
 * and calls the events that a stretch of time passes. LocalTime turns state time into the time
 * Apply expects, while FireEventsBetween takes the unwrapped time and splits it into loops itself.
 * Apply has two routes: SetMember looks up a curve's target by name on each call, while Bind keeps
 * the lookup in CurveTargets for Write to reuse. Evaluate and FireEvents rely on keys and events
 * sorted by time. Load and FromJson share one reader.
 */
#include "engine/anim/AnimClip.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <filesystem>
#include <typeindex>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimFiles.h"
#include "engine/assets/Resources.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/reflect/FieldWalker.h"
#include "engine/reflect/JsonRead.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

using Target = CurveTargets::Target;

// The transform channel a member names ("localScale.y"), or None.
Target::Kind ChannelOf(const std::string& member, int& axis) {
    const auto dot = member.find('.');
    // Exactly one letter must follow the first dot. In "localScale.y" the dot is at 10 and the
    // size is 12, so it passes, and 'y' - 'x' gives axis 1; "localScale.w" gives -1 and is
    // refused.
    if (dot == std::string::npos || dot + 2 != member.size()) return Target::Kind::None;
    const std::string_view what = std::string_view(member).substr(0, dot);
    axis = member[dot + 1] - 'x';
    if (axis < 0 || axis > 2) return Target::Kind::None;
    return what == "localPosition"      ? Target::Kind::Position
           : what == "localScale"       ? Target::Kind::Scale
           : what == "localEulerAngles" ? Target::Kind::Euler
                                        : Target::Kind::None;
}

// Writes a curve value to one axis of a transform channel (Position, Scale or Euler).
void SetChannel(Transform& t, Target::Kind channel, int axis, float v) {
    using K = Target::Kind;
    // The whole vector is read, changed on one axis and written back, so the other two axes keep
    // their values and several curves can each drive one axis of the same channel.
    Vector3 value = channel == K::Position ? t.localPosition()
                    : channel == K::Scale  ? t.localScale()
                                           : t.localEulerAngles();
    (axis == 0 ? value.x : axis == 1 ? value.y : value.z) = v;
    if (channel == K::Position)
        t.SetLocalPosition(value);
    else if (channel == K::Scale)
        t.SetLocalScale(value);
    else
        t.SetLocalEulerAngles(value);
}

void SetMember(SceneObject& object, const AnimCurve& curve, float v) {
    // An empty path means the animated object itself. A missing child, component or member is
    // skipped without a log line, as this runs for each curve each time the clip is shown.
    Transform* at = curve.path.empty() ? &object.transform() : object.transform().Find(curve.path);
    if (!at) return;
    if (curve.component == "Transform") {
        int axis = 0;
        if (const Target::Kind channel = ChannelOf(curve.member, axis); channel != Target::Kind::None)
            SetChannel(*at, channel, axis, v);
        return;
    }
    const TypeInfo* type = TypeRegistry::Find(curve.component);
    Component* c = type ? at->sceneObject().GetComponent(*type) : nullptr;
    if (!c) return;
    // The member is looked up on the component's actual type, which may be derived from the one
    // the curve names, so fields added by the derived class can be reached too.
    const TypeInfo* actual = TypeRegistry::OfObject(*c);
    const FieldInfo* f = actual->FindField(curve.member);
    if (!f || !f->CanWrite()) return;
    // Gives the address of the most derived object, which is what the actual type's Set works
    // from; a Component pointer may point elsewhere inside it.
    void* self = dynamic_cast<void*>(c);
    // The value is wrapped in the field's exact type. A bool turns true above 0.5, so a curve from
    // 0 to 1 switches just past its middle, and an int is rounded, 2.5 to 3 and -2.5 to -3. Fields
    // of other types are left alone.
    if (f->type == typeid(float))
        actual->Set(self, curve.member, std::any(v));
    else if (f->type == typeid(bool))
        actual->Set(self, curve.member, std::any(v > 0.5f));
    else if (f->type == typeid(int))
        actual->Set(self, curve.member, std::any(static_cast<int>(std::lround(v))));
}

void ShowFrame(const AnimClip& clip, SceneObject& object, float time) {
    if (clip.frames.empty()) return;
    if (auto* renderer = object.GetComponent<SpriteRenderer>()) {
        const int n = static_cast<int>(clip.frames.size());
        // The small addition keeps a time that lands just under a frame boundary from showing the
        // frame before: at 12 frames per second, a product of 0.99999 counts as frame 1.
        int index = static_cast<int>(std::floor(time * clip.frameRate + 1e-4f));
        // A clip held at its end would run past the list: 4 frames at 12 per second end at 1/3
        // second, which gives index 4 and is held at 3.
        index = std::clamp(index, 0, n - 1);
        renderer->sprite = clip.frames[index];
    }
}

// Binds a curve's target as SetMember finds it; unbound while what it names is missing.
void Bind(SceneObject& object, const AnimCurve& curve, Target& target) {
    // Starts from an empty target, so nothing from an earlier binding survives when the lookup
    // stops partway.
    target = Target();
    Transform* at = curve.path.empty() ? &object.transform() : object.transform().Find(curve.path);
    if (!at) return;
    target.at = Handle<Transform>(at);
    if (curve.component == "Transform") {
        // Bound even if ChannelOf finds no channel: the name can't become valid later, so Write
        // skips it by its kind instead of searching again.
        target.bound = true;
        target.kind = ChannelOf(curve.member, target.axis);
        return;
    }
    const TypeInfo* type = TypeRegistry::Find(curve.component);
    Component* c = type ? at->sceneObject().GetComponent(*type) : nullptr;
    if (!c) return;
    // From here the lookup counts as done. A member that is missing, read-only or of an
    // unsupported type stays at kind None and isn't searched for again while the component lives.
    target.bound = true;
    target.component = Handle<Component>(c);
    const TypeInfo* actual = TypeRegistry::OfObject(*c);
    const FieldInfo* f = actual->FindField(curve.member);
    if (!f || !f->CanWrite()) return;
    target.kind = f->type == typeid(float)  ? Target::Kind::Float
                  : f->type == typeid(bool) ? Target::Kind::Bool
                  : f->type == typeid(int)  ? Target::Kind::Int
                                            : Target::Kind::None;
    target.field = f;
    // The field's setter works on the class that declares it, so the pointer is moved from the
    // most derived object to that base. It is valid only as long as the component, which Write
    // checks before using it.
    target.member = actual->Upcast(dynamic_cast<void*>(c), *f->owner);
}

// Writes through a bound target, binding it again when what it found is gone.
void Write(SceneObject& object, const AnimCurve& curve, Target& target, float v) {
    using K = Target::Kind;
    // A transform target has no component handle, so an id of 0 means none was ever set; only a
    // handle that was set and is now empty counts as gone.
    const bool gone = !target.at || (target.component.InstanceId() != 0 && !target.component);
    // A target still unbound is looked up again on each write, so a child or component added later
    // is picked up.
    if (!target.bound || gone) Bind(object, curve, target);
    if (!target.bound) return;
    switch (target.kind) {
        case K::None:
            return;
        case K::Position:
        case K::Scale:
        case K::Euler:
            SetChannel(*target.at.get(), target.kind, target.axis, v);
            return;
        case K::Float:
            target.field->set(target.member, std::any(v));
            return;
        case K::Bool:
            target.field->set(target.member, std::any(v > 0.5f));
            return;
        case K::Int:
            target.field->set(target.member, std::any(static_cast<int>(std::lround(v))));
            return;
    }
}

// Calls `function` on the first component of the object that has it.
void Dispatch(SceneObject& object, const AnimEvent& e) {
    // Filled with the event's own argument first, then adapted below once the receiver's parameter
    // type is known.
    std::any arg;
    switch (e.arg) {
        case AnimEvent::Arg::None:
            break;
        case AnimEvent::Arg::Text:
            arg = e.text;
            break;
        case AnimEvent::Arg::Float:
            arg = e.number;
            break;
        case AnimEvent::Arg::Int:
            arg = e.integer;
            break;
        case AnimEvent::Arg::Object:
            arg = e.object.get();
            break;
    }
    for (Component* c : object.GetComponents<Component>()) {
        const TypeInfo* type = TypeRegistry::OfObject(*c);
        const MethodInfo* m = type ? type->FindMethod(e.function) : nullptr;
        // Methods that need more than one argument can't be served by an event, so the search
        // moves on to the next component.
        if (!m || m->arity > 1) continue;
        // A disabled behaviour is passed over, and a later component with the same method may take
        // the event instead.
        if (Behaviour* b = c->AsBehaviour(); b && !b->isActiveAndEnabled()) continue;
        std::vector<std::any> args;
        if (m->arity == 1) {
            const std::type_index want =
                m->parameters.empty() ? std::type_index(typeid(void)) : m->parameters[0];
            // std::any hands its value back only as the exact type stored, so int and float are
            // converted here, and an event without an argument gets an empty or zero one. Float to
            // int cuts the fraction, 2.7 to 2, unlike the rounding of curves.
            if (want == typeid(float) && e.arg == AnimEvent::Arg::Int)
                arg = float(e.integer);
            else if (want == typeid(int) && e.arg == AnimEvent::Arg::Float)
                arg = int(e.number);
            else if (want == typeid(std::string) && !arg.has_value())
                arg = std::string();
            else if (want == typeid(float) && !arg.has_value())
                arg = 0.0f;
            else if (want == typeid(int) && !arg.has_value())
                arg = 0;
            else if (want == typeid(Object*) && !arg.has_value())
                arg = static_cast<Object*>(nullptr);
            args.push_back(arg);
        }
        // An exception from the receiver, or from a mismatched argument, is logged here and
        // doesn't stop the clip's later events. The event still counts as received, so no other
        // component is tried.
        try {
            type->Invoke(dynamic_cast<void*>(c), e.function, args);
        } catch (const std::exception& ex) {
            Log::Error(Format("ANIM: the event '{0}' could not call {1}.{0}: {2}", e.function, type->Name(),
                              ex.what()),
                       &object);
        }
        return;
    }
    Log::Warning(Format("ANIM: the event '{0}' has no receiver on '{1}'", e.function, object.name()),
                 &object);
}

}  // namespace

float AnimCurve::Evaluate(float time) const {
    if (keys.empty()) return 0.0f;
    if (time <= keys.front().first) return keys.front().second;
    if (time >= keys.back().first) return keys.back().second;
    // The first key later than `time`. The two checks above rule out both ends, so the key before
    // it exists as well. With keys (0, 0) and (2, 10), time 0.5 gives 0 + 10 * 0.5 / 2 = 2.5. Two
    // inner keys at the same time make a step, and the later one's value holds from that time on.
    auto it = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const std::pair<float, float>& k) { return t < k.first; });
    const auto& b = *it;
    const auto& a = *(it - 1);
    const float span = b.first - a.first;
    return span > 0.0f ? a.second + (b.second - a.second) * (time - a.first) / span : b.second;
}

std::unique_ptr<AnimClip> AnimClip::FromJson(const nlohmann::json& json, const std::string& source,
                                             const std::string& fieldPath) {
    FieldReport report(source);
    return detail::ReadAnimClip(json, report, fieldPath);
}

float AnimClip::LocalTime(double stateTime) const {
    if (length <= 0.0f) return 0.0f;
    if (!loop) return static_cast<float>(std::clamp(stateTime, 0.0, double(length)));
    // Wrapped in double and narrowed afterwards, so a long-running state keeps its precision. For
    // a length of 2, 5.5 becomes 1.5, exactly 2 becomes 0, and -0.5 is lifted to 1.5.
    const double t = std::fmod(stateTime, double(length));
    return static_cast<float>(t < 0.0 ? t + length : t);
}

void AnimClip::Apply(SceneObject& object, float time) const {
    ShowFrame(*this, object, time);
    for (const AnimCurve& curve : curves) SetMember(object, curve, curve.Evaluate(time));
}

void AnimClip::Apply(SceneObject& object, float time, CurveTargets& targets) const {
    if (curves.empty()) return Apply(object, time);
    // Only the clip and the curve count are compared, not the object, so the caller must keep a
    // separate CurveTargets for each object.
    if (targets.clipId != InstanceId() || targets.targets.size() != curves.size()) {
        targets.clipId = InstanceId();
        targets.targets.assign(curves.size(), Target());
    }
    ShowFrame(*this, object, time);
    for (size_t i = 0; i < curves.size(); ++i)
        Write(object, curves[i], targets.targets[i], curves[i].Evaluate(time));
}

void AnimClip::FireEvents(SceneObject& object, float from, float to) const {
    // The handle is taken before any receiver runs, because the reference alone couldn't tell that
    // the object is gone.
    Handle<SceneObject> alive(&object);
    for (const AnimEvent& e : events) {
        // Open at `from` and closed at `to`, so adjoining calls such as (0, 0.5] and (0.5, 1] run
        // an event at 0.5 once.
        if (e.time <= from) continue;
        if (e.time > to) break;
        Dispatch(object, e);
        if (!alive || object.IsDestroyed()) return;  // a receiver may destroy the object
    }
}

void AnimClip::FireEventsBetween(SceneObject& object, double from, double to) const {
    if (events.empty() || to <= from) return;
    if (!loop || length <= 0.0f) {
        // The end is held at the clip's length, so once `from` has reached it nothing more runs.
        FireEvents(object, static_cast<float>(from), static_cast<float>(std::min(to, double(length))));
        return;
    }
    // Loop by loop, so that a frame longer than the clip misses no event.
    double base = from < 0.0 ? 0.0 : std::floor(from / length) * length;
    // A start before 0 becomes -1, which lets an event at 0 run at the very beginning.
    float a = from < 0.0 ? -1.0f : static_cast<float>(from - base);
    Handle<SceneObject> alive(&object);
    // With a length of 2, going from 1.5 to 4.5 runs (1.5, 2], then a whole loop, then up to 0.5
    // of the third. The guard limits one call to 1000 loops, so a tiny length can't stall the
    // frame.
    for (int guard = 0; base < to && guard < 1000; ++guard) {
        FireEvents(object, a, static_cast<float>(std::min(to - base, double(length))));
        if (!alive || object.IsDestroyed()) return;
        base += length;
        a = -1.0f;  // the next loop begins before 0, so an event at 0 runs again
    }
}

std::unique_ptr<AnimClip> AnimClip::Load(const std::string& path) {
    auto* text = Resources::Load<TextAsset>(path);
    if (!text) return nullptr;
    FieldReport report("Resources/" + path + ".json");
    std::string error;
    const nlohmann::json json = engine::ParseJsonText(text->text(), &error);
    if (json.is_discarded()) {
        report.Error("", "not valid JSON: " + error);
        return nullptr;
    }
    auto clip = detail::ReadAnimClip(json, report);
    // ClipName falls back to the object's name, so a clip without its own takes the last part of
    // its path: "anim/Walk" becomes "Walk".
    if (clip && clip->clipName.empty()) clip->SetName(std::filesystem::path(path).filename().string());
    return clip;
}

}  // namespace engine

GRAVIK_REFLECT(engine::AnimClip, "AnimClip") {
    // No fields are registered here; a clip's JSON is read by ReadAnimClip, through FromJson or
    // Load.
    type.Base<engine::Asset>();
}
