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

// Writes a curve value to a transform channel; false when the member is not one.
bool SetTransformChannel(Transform& t, const std::string& member, float v) {
    const auto dot = member.find('.');
    if (dot == std::string::npos || dot + 2 != member.size()) return false;
    const std::string what = member.substr(0, dot);
    const int axis = member[dot + 1] - 'x';
    if (axis < 0 || axis > 2) return false;
    Vector3 value;
    if (what == "localPosition")
        value = t.localPosition();
    else if (what == "localScale")
        value = t.localScale();
    else if (what == "localEulerAngles")
        value = t.localEulerAngles();
    else
        return false;
    (axis == 0 ? value.x : axis == 1 ? value.y : value.z) = v;
    if (what == "localPosition")
        t.SetLocalPosition(value);
    else if (what == "localScale")
        t.SetLocalScale(value);
    else
        t.SetLocalEulerAngles(value);
    return true;
}

void SetMember(SceneObject& object, const AnimCurve& curve, float v) {
    Transform* at = curve.path.empty() ? &object.transform() : object.transform().Find(curve.path);
    if (!at) return;
    if (curve.component == "Transform") {
        SetTransformChannel(*at, curve.member, v);
        return;
    }
    const TypeInfo* type = TypeRegistry::Find(curve.component);
    Component* c = type ? at->sceneObject().GetComponent(*type) : nullptr;
    if (!c) return;
    const TypeInfo* actual = TypeRegistry::OfObject(*c);
    const FieldInfo* f = actual->FindField(curve.member);
    if (!f || !f->CanWrite()) return;
    void* self = dynamic_cast<void*>(c);
    if (f->type == typeid(float))
        actual->Set(self, curve.member, std::any(v));
    else if (f->type == typeid(bool))
        actual->Set(self, curve.member, std::any(v > 0.5f));
    else if (f->type == typeid(int))
        actual->Set(self, curve.member, std::any(static_cast<int>(std::lround(v))));
}

// Calls `function` on the first component of the object that has it.
void Dispatch(SceneObject& object, const AnimEvent& e) {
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
        if (!m || m->arity > 1) continue;
        if (Behaviour* b = c->AsBehaviour(); b && !b->isActiveAndEnabled()) continue;
        std::vector<std::any> args;
        if (m->arity == 1) {
            const std::type_index want =
                m->parameters.empty() ? std::type_index(typeid(void)) : m->parameters[0];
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
    const double t = std::fmod(stateTime, double(length));
    return static_cast<float>(t < 0.0 ? t + length : t);
}

void AnimClip::Apply(SceneObject& object, float time) const {
    if (!frames.empty()) {
        if (auto* renderer = object.GetComponent<SpriteRenderer>()) {
            const int n = static_cast<int>(frames.size());
            int index = static_cast<int>(std::floor(time * frameRate + 1e-4f));
            index = std::clamp(index, 0, n - 1);
            renderer->sprite = frames[index];
        }
    }
    for (const AnimCurve& curve : curves) SetMember(object, curve, curve.Evaluate(time));
}

void AnimClip::FireEvents(SceneObject& object, float from, float to) const {
    Handle<SceneObject> alive(&object);
    for (const AnimEvent& e : events) {
        if (e.time <= from) continue;
        if (e.time > to) break;
        Dispatch(object, e);
        if (!alive || object.IsDestroyed()) return;  // a receiver may destroy the object
    }
}

void AnimClip::FireEventsBetween(SceneObject& object, double from, double to) const {
    if (events.empty() || to <= from) return;
    if (!loop || length <= 0.0f) {
        FireEvents(object, static_cast<float>(from), static_cast<float>(std::min(to, double(length))));
        return;
    }
    // Loop by loop, so that a frame longer than the clip misses no event.
    double base = from < 0.0 ? 0.0 : std::floor(from / length) * length;
    float a = from < 0.0 ? -1.0f : static_cast<float>(from - base);
    Handle<SceneObject> alive(&object);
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
    if (clip && clip->clipName.empty()) clip->SetName(std::filesystem::path(path).filename().string());
    return clip;
}

}  // namespace engine

GRAVIK_REFLECT(engine::AnimClip, "AnimClip") {
    type.Base<engine::Asset>();
}
