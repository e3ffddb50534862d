#pragma once
#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/base/Enum.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Handle.h"

namespace engine {

class Component;
class SceneObject;
class Transform;
struct FieldInfo;

// A call made when a clip's time passes `time`: the method `function` of the components on the
// animated object, found through the type registry, with at most one argument.
struct AnimEvent {
    GRAVIK_NESTED_ENUM(Arg, uint8_t, (None, 0), (Text, 1), (Float, 2), (Int, 3), (Object, 4));

    float time = 0.0f;
    std::string function;
    Arg arg = Arg::None;
    std::string text;
    float number = 0.0f;
    int integer = 0;
    Handle<Object> object;
};

// A float, int or bool member (by registered name) of a component on the animated object or on
// the child at `path`, keyed over the clip's time and interpolated linearly. "Transform" with
// "localPosition.x" (y, z), "localScale.x" (y, z) or "localEulerAngles.z" reaches the transform.
struct AnimCurve {
    std::string path;
    std::string component;
    std::string member;
    std::vector<std::pair<float, float>> keys;  // (time, value), time ascending

    float Evaluate(float time) const;
};

// Where a clip's curves write on one object, found the first time the clip is shown there: a
// curve's child, component and member are looked up again only while the lookup finds nothing
// or what it found is gone.
struct CurveTargets {
    struct Target {
        GRAVIK_NESTED_ENUM(Kind, uint8_t, (None, 0), (Position, 1), (Scale, 2), (Euler, 3), (Float, 4),
                           (Bool, 5), (Int, 6));
        bool bound = false;
        Kind kind = Kind::None;
        int axis = 0;
        Handle<Transform> at;
        Handle<Component> component;  // the member's component, for the last three kinds
        void* member = nullptr;       // the component as the member's owner, while it lives
        const FieldInfo* field = nullptr;
    };
    int32_t clipId = 0;           // the clip's instance id
    std::vector<Target> targets;  // per curve
};

// An animation: sprite frames for the object's SpriteRenderer, property curves and events over
// `length` seconds, looping or holding its last frame.
//
// As content: a .json file under Resources named by its resource path, or an object inline in
// a controller, with
// "frameRate" (frames per second, default 12), "frames" (sprite resource paths, one per frame),
// "length" (default: frames / frameRate, else the last curve key or event), "loop" (default
// true), "curves" [{"path", "component", "member", "keys": [[t, v], ...]}] and "events"
// [{"time", "function", and one of "text", "float", "int", "object" (resource path)}].
class AnimClip : public Asset {
public:
    std::string clipName;
    float length = 0.0f;
    float frameRate = 12.0f;
    bool loop = true;
    std::vector<Handle<Sprite>> frames;
    std::vector<AnimCurve> curves;
    std::vector<AnimEvent> events;  // time ascending

    const std::string& ClipName() const { return clipName.empty() ? name() : clipName; }

    // Reads a clip from its JSON (the clip object at `fieldPath` of the file `source`); a key it
    // does not know warns, and a bad field logs "<source>: <field path>: ..." and gives none.
    static std::unique_ptr<AnimClip> FromJson(const nlohmann::json& json, const std::string& source,
                                              const std::string& fieldPath);

    // Shows the clip at `time` (seconds) on the object: the frame and every curve.
    void Apply(SceneObject& object, float time) const;
    // The same, the curves writing through targets bound for this clip and object (made anew when
    // they were bound for another clip).
    void Apply(SceneObject& object, float time, CurveTargets& targets) const;
    // Whether showing the clip changes anything: it has frames or curves.
    bool Shows() const { return !frames.empty() || !curves.empty(); }
    // Runs the events whose time lies in (from, to], local clip times with from < to, for a
    // clip at most one loop long; `from` < 0 includes events at 0.
    void FireEvents(SceneObject& object, float from, float to) const;
    // The same over any stretch of clip time (seconds, unbounded for looping clips): every loop
    // crossed runs its events, so a long frame misses none.
    void FireEventsBetween(SceneObject& object, double from, double to) const;
    // The clip's local time for a state time, after looping or holding.
    float LocalTime(double stateTime) const;

    // A clip file by resource path; none after a log line when missing or malformed.
    static std::unique_ptr<AnimClip> Load(const std::string& path);
};

}  // namespace engine
