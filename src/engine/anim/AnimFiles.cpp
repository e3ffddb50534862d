/*
 * Turns animation JSON into runtime clips and state machines in two passes. The field walk fills
 * plain records through the registrations, whose checks see one record alone; the build functions
 * then resolve names to indices, load sprites and resources and make the runtime objects. The
 * entry points at the end build only when the record was read without fault, and a problem goes to
 * the caller's report while the result becomes null or false. Order matters in a controller:
 * parameters come first, then shared clips, then layers, and within a layer states before
 * transitions, because later parts look up earlier ones by name.
 */
#include "engine/anim/AnimFiles.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/AnimController.h"
#include "engine/anim/Animator.h"
#include "engine/assets/Resources.h"
#include "engine/base/Excerpt.h"
#include "engine/base/Format.h"
#include "engine/base/Hash.h"
#include "engine/reflect/RecordReader.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine {
namespace {

// ----- The records, as the files write them -----

struct AnimCurveRecord {
    std::string path;
    std::string component;
    std::string member;
    std::vector<std::pair<float, float>> keys;  // [time, value]
};

struct AnimEventRecord {
    float time = 0.0f;
    std::string function;
    // BuildClip passes on one argument at most, taking the first one present in the order text,
    // number, integer, object. An event with both "text" and "int" carries the text.
    std::optional<std::string> text;
    std::optional<float> number;  // "float"
    std::optional<int> integer;   // "int"
    std::optional<std::string> object;
};

struct AnimClipRecord {
    std::string name;
    float frameRate = 12.0f;
    bool loop = true;
    std::vector<std::string> frames;
    std::vector<AnimCurveRecord> curves;
    std::vector<AnimEventRecord> events;
    // When absent, BuildClip derives the length from the frames, or from the last key or event if
    // there are none. A given value wins, even 0.
    std::optional<float> length;
};

// A clip given as a clip object or as the resource path of a clip file.
struct AnimClipSource {
    // Read only while `clip` is empty. In a state it may also be the name of a clip that already
    // has a slot, which is tried before the path.
    std::string path;
    std::optional<AnimClipRecord> clip;
};

struct AnimParamRecord {
    std::string name;
    Choice<AnimParamType> type;
    // Kept as raw JSON because its type depends on the "type" field beside it; ReadDefault decodes
    // it once that is known.
    std::optional<nlohmann::json> defaultValue;  // of the parameter's type
};

struct AnimConditionRecord {
    std::string parameter;
    // Absent is not the same as "if": ReadCondition then picks the mode from the parameter's type.
    std::optional<Choice<AnimCondition::Mode>> mode;
    float threshold = 0.0f;
};

struct AnimTransitionRecord {
    std::string from;
    std::string to;
    std::vector<AnimConditionRecord> conditions;
    // Optional so that absent differs from false. Without it, the presence of exitTime decides
    // whether the transition waits for an exit time.
    std::optional<bool> hasExitTime;
    std::optional<float> exitTime;
    float duration = 0.0f;
    float offset = 0.0f;
    bool canTransitionToSelf = false;
};

struct AnimBehaviourRecord {
    std::string type;
    std::optional<nlohmann::json> fields;
};

struct AnimStateRecord {
    std::string name;
    std::optional<AnimClipSource> clip;
    float speed = 1.0f;
    std::optional<std::string> speedParameter;
    std::string tag;
    std::vector<AnimBehaviourRecord> behaviours;
};

struct AnimLayerRecord {
    std::optional<std::string> name;
    std::optional<std::string> defaultState;
    std::vector<AnimStateRecord> states;
    std::vector<AnimTransitionRecord> transitions;
};

struct AnimControllerRecord {
    std::vector<AnimParamRecord> parameters;
    // A sorted map, so slots are numbered by name and not by file order: "walk" written before
    // "idle" still gives idle slot 0 and walk slot 1.
    std::map<std::string, AnimClipSource> clips;
    std::vector<AnimLayerRecord> layers;
};

struct AnimOverridesRecord {
    std::map<std::string, AnimClipSource> overrides;
};

}  // namespace
}  // namespace engine

// ----- Their registrations and codecs -----

template <>
struct engine::ChoiceNames<engine::AnimParamType> {
    static constexpr std::pair<std::string_view, AnimParamType> kNames[] = {
        {"float", AnimParamType::Float},
        {"int", AnimParamType::Int},
        {"bool", AnimParamType::Bool},
        {"trigger", AnimParamType::Trigger}};
};

template <>
struct engine::ChoiceNames<engine::AnimCondition::Mode> {
    using M = AnimCondition::Mode;
    // Also searched backwards by ReadCondition, which needs the file's spelling of a mode for its
    // error line, so a new mode needs an entry here.
    static constexpr std::pair<std::string_view, M> kNames[] = {
        {"if", M::If},     {"ifNot", M::IfNot},   {"greater", M::Greater},
        {"less", M::Less}, {"equals", M::Equals}, {"notEqual", M::NotEqual}};
};

// The JSON kind alone decides the form: a string is a path, an object is an inline clip, and other
// kinds are refused.
template <>
struct engine::Codec<engine::AnimClipSource> {
    static nlohmann::json Encode(const AnimClipSource& s) {
        return s.clip ? Codec<AnimClipRecord>::Encode(*s.clip) : nlohmann::json(s.path);
    }
    static void Decode(const nlohmann::json& j, AnimClipSource& s) {
        // Clears what an earlier decode left, so a reused target cannot hold both a path and a
        // clip; `clip` would win over the new path.
        s = {};
        if (j.is_string()) {
            s.path = j.get<std::string>();
        } else if (j.is_object()) {
            s.clip.emplace();
            Codec<AnimClipRecord>::Decode(j, *s.clip);
        } else {
            detail::ThrowWrongType("a clip object or the resource path of a clip file", j);
        }
    }
};

GRAVIK_REFLECT(engine::AnimCurveRecord, "AnimClip.Curve") {
    using R = engine::AnimCurveRecord;
    type.Field("path", &R::path)
        .Field("component", &R::component)
        .Required()
        .Field("member", &R::member)
        .Required()
        .Field("keys", &R::keys)
        .Check([](const R& r) {
            // Equal times pass, which allows a jump in value: times 0, 0.5, 0.5 are accepted,
            // while 0, 0.5, 0.4 fail at keys[2]. BuildClip relies on this order when it takes the
            // last key as the latest. Lists of no or one key skip the loop.
            for (size_t k = 1; k < r.keys.size(); ++k)
                if (r.keys[k].first < r.keys[k - 1].first)
                    throw engine::DecodeError("key times must ascend", "keys[" + std::to_string(k) + "]");
        });
}

GRAVIK_REFLECT(engine::AnimEventRecord, "AnimClip.Event") {
    using R = engine::AnimEventRecord;
    type.Field("time", &R::time)
        .Required()
        .Field("function", &R::function)
        .Required()
        .Field("text", &R::text)
        .Field("float", &R::number)
        .Field("int", &R::integer)
        .Field("object", &R::object);
}

GRAVIK_REFLECT(engine::AnimClipRecord, "AnimClip.File") {
    using R = engine::AnimClipRecord;
    type.Field("name", &R::name)
        .Field("frameRate", &R::frameRate)
        .Field("loop", &R::loop)
        .Field("frames", &R::frames)
        .Field("curves", &R::curves)
        .Field("events", &R::events)
        .Field("length", &R::length)
        .Check([](const R& r) {
            // Written as a negation so that NaN fails too. BuildClip divides the frame count by
            // this rate.
            if (!(r.frameRate > 0.0f)) throw engine::DecodeError("must be above 0", "frameRate");
            if (r.length && *r.length < 0.0f) throw engine::DecodeError("must not be negative", "length");
        });
}

GRAVIK_REFLECT(engine::AnimParamRecord, "AnimController.Parameter") {
    using R = engine::AnimParamRecord;
    type.Field("name", &R::name)
        .Required()
        .Field("type", &R::type)
        .Required()
        .Field("default", &R::defaultValue);
}

GRAVIK_REFLECT(engine::AnimConditionRecord, "AnimController.Condition") {
    using R = engine::AnimConditionRecord;
    type.Field("parameter", &R::parameter)
        .Required()
        .Field("mode", &R::mode)
        .Field("threshold", &R::threshold);
}

GRAVIK_REFLECT(engine::AnimTransitionRecord, "AnimController.Transition") {
    using R = engine::AnimTransitionRecord;
    type.Field("from", &R::from)
        .Required()
        .Field("to", &R::to)
        .Required()
        .Field("conditions", &R::conditions)
        .Field("hasExitTime", &R::hasExitTime)
        .Field("exitTime", &R::exitTime)
        .Field("duration", &R::duration)
        .Field("offset", &R::offset)
        .Field("canTransitionToSelf", &R::canTransitionToSelf)
        .Check([](const R& r) {
            if (r.duration < 0.0f) throw engine::DecodeError("must not be negative", "duration");
            // Uses the same rule as BuildController: an explicit flag wins, otherwise a given
            // exitTime turns it on. With no conditions, exitTime 0.8 alone passes, but exitTime
            // 0.8 with hasExitTime false is refused, since nothing would be left to start the
            // transition. Keep the two places in step.
            if (!r.hasExitTime.value_or(r.exitTime.has_value()) && r.conditions.empty())
                throw engine::DecodeError("a transition without exit time needs a condition", "conditions");
        });
}

GRAVIK_REFLECT(engine::AnimBehaviourRecord, "AnimController.Behaviour") {
    using R = engine::AnimBehaviourRecord;
    type.Field("type", &R::type).Required().Field("fields", &R::fields);
}

GRAVIK_REFLECT(engine::AnimStateRecord, "AnimController.State") {
    using R = engine::AnimStateRecord;
    type.Field("name", &R::name)
        .Required()
        .Field("clip", &R::clip)
        .Field("speed", &R::speed)
        .Field("speedParameter", &R::speedParameter)
        .Field("tag", &R::tag)
        .Field("behaviours", &R::behaviours);
}

GRAVIK_REFLECT(engine::AnimLayerRecord, "AnimController.Layer") {
    using R = engine::AnimLayerRecord;
    type.Field("name", &R::name)
        .Field("defaultState", &R::defaultState)
        .Field("states", &R::states)
        .Field("transitions", &R::transitions)
        .Check([](const R& r) {
            // BuildController takes the first state as the default when none is named, so it
            // depends on this list not being empty.
            if (r.states.empty()) throw engine::DecodeError("a layer needs at least one state", "states");
        });
}

GRAVIK_REFLECT(engine::AnimControllerRecord, "AnimController.File") {
    using R = engine::AnimControllerRecord;
    type.Field("parameters", &R::parameters)
        .Field("clips", &R::clips)
        .Field("layers", &R::layers)
        .Check([](const R& r) {
            if (r.layers.empty())
                throw engine::DecodeError("a controller needs at least one layer", "layers");
        });
}

GRAVIK_REFLECT(engine::AnimOverridesRecord, "AnimOverrides.File") {
    // Only the clip replacements are registered, because ReadAnimOverrides passes in just that
    // part of the file.
    type.Field("overrides", &engine::AnimOverridesRecord::overrides);
}

// ----- Building what was read -----

namespace engine {
namespace {

// A clip from its record; what it names (sprites, resources) must exist. `path` is where the
// record stands in its file, for the lines.
std::unique_ptr<AnimClip> BuildClip(const AnimClipRecord& r, FieldReport& report, const std::string& path) {
    auto clip = std::make_unique<AnimClip>();
    clip->clipName = r.name;
    clip->frameRate = r.frameRate;
    clip->loop = r.loop;
    // Faults are gathered rather than returned at once, so one run reports the missing sprites and
    // event objects of the whole clip. The unfinished clip is dropped after both loops.
    bool ok = true;
    for (size_t i = 0; i < r.frames.size(); ++i) {
        auto* sprite = Resources::Load<Sprite>(r.frames[i]);
        if (!sprite) {
            report.Error(JoinFieldPath(path, Format("frames[{0}]", i)),
                         Format("no sprite '{0}'", TextExcerpt(r.frames[i])));
            ok = false;
        }
        clip->frames.emplace_back(sprite);
    }
    // The latest time among curve keys and events, in seconds; it becomes the length of a clip
    // without frames.
    float last = 0.0f;
    for (const AnimCurveRecord& c : r.curves) {
        clip->curves.push_back({c.path, c.component, c.member, c.keys});
        if (!c.keys.empty()) last = std::max(last, c.keys.back().first);
    }
    for (size_t i = 0; i < r.events.size(); ++i) {
        const AnimEventRecord& e = r.events[i];
        AnimEvent event;
        event.time = e.time;
        event.function = e.function;
        // The order of these branches is the precedence between arguments. An event with none of
        // them keeps the default `arg` of AnimEvent.
        if (e.text) {
            event.arg = AnimEvent::Arg::Text;
            event.text = *e.text;
        } else if (e.number) {
            event.arg = AnimEvent::Arg::Float;
            event.number = *e.number;
        } else if (e.integer) {
            event.arg = AnimEvent::Arg::Int;
            event.integer = *e.integer;
        } else if (e.object) {
            event.arg = AnimEvent::Arg::Object;
            Object* o = Resources::LoadAny(*e.object);
            if (!o) {
                report.Error(JoinFieldPath(path, Format("events[{0}].object", i)),
                             Format("no resource '{0}'", TextExcerpt(*e.object)));
                ok = false;
            }
            event.object = Handle<Object>(o);
        }
        last = std::max(last, event.time);
        clip->events.push_back(std::move(event));
    }
    if (!ok) return nullptr;
    // Files may list events in any order, so they are sorted by time here. The stable sort keeps
    // events with the same time in file order.
    std::stable_sort(clip->events.begin(), clip->events.end(),
                     [](const AnimEvent& a, const AnimEvent& b) { return a.time < b.time; });
    // Frames take precedence over keys and events: 6 frames at 12 per second give 0.5 seconds,
    // even if an event stands at 0.8. The rate is above 0 by the record's check. A clip with no
    // frames, keys or events gets length 0.
    const float fromFrames = clip->frames.empty() ? last : float(clip->frames.size()) / clip->frameRate;
    clip->length = r.length.value_or(fromFrames);
    // A clip without a name is left for the caller to name: ClipFrom uses the file name,
    // BuildController the key or the object's name.
    if (!clip->clipName.empty()) clip->SetName(clip->clipName);
    return clip;
}

// A clip object, or the clip file a path names (read with its own file's lines).
std::unique_ptr<AnimClip> ClipFrom(const AnimClipSource& source, FieldReport& report,
                                   const std::string& path) {
    if (source.clip) return BuildClip(*source.clip, report, path);
    auto* text = Resources::TryLoad<TextAsset>(source.path);
    if (!text) {
        report.Error(path, Format("no clip file '{0}'", TextExcerpt(source.path)));
        return nullptr;
    }
    // Faults inside the clip file are reported under that file's own name, with paths that start
    // at its root. The caller's report gets one further line, at the field that named the file, so
    // both ends can be found.
    FieldReport fileReport("Resources/" + text->ResourcePath() + ".json");
    AnimClipRecord record;
    std::unique_ptr<AnimClip> clip;
    if (ReadRecordText(text->text(), record, fileReport)) clip = BuildClip(record, fileReport, "");
    if (!clip) {
        report.Error(path, Format("the clip file '{0}' does not read", TextExcerpt(source.path)));
        return nullptr;
    }
    // Sets only the object's name, the last part of the path: "hero/run" gives "run". clipName
    // stays empty, which BuildController tests before copying this name into it.
    if (clip->clipName.empty()) clip->SetName(std::filesystem::path(source.path).filename().string());
    return clip;
}

// Gives the first exact match, or -1. In AnimTransition::from, -1 stands for any state, so a
// failed lookup must be caught before the result is kept there.
int StateIndex(const AnimLayerDef& layer, const std::string& name) {
    for (size_t i = 0; i < layer.states.size(); ++i)
        if (layer.states[i].name == name) return static_cast<int>(i);
    return -1;
}

// A parameter's default, of its type.
bool ReadDefault(const AnimParamRecord& r, AnimParam& param, FieldReport& report, const std::string& at) {
    // Without a default the parameter keeps the zero or false that AnimParam starts with.
    if (!r.defaultValue) return true;
    try {
        switch (param.type) {
            case AnimParamType::Float:
                Codec<float>::Decode(*r.defaultValue, param.defaultFloat);
                break;
            case AnimParamType::Int:
                Codec<int>::Decode(*r.defaultValue, param.defaultInt);
                break;
            case AnimParamType::Bool:
                Codec<bool>::Decode(*r.defaultValue, param.defaultBool);
                break;
            case AnimParamType::Trigger:
                // Thrown rather than reported here, so the catch below adds the field path as it
                // does for a value of the wrong type. A trigger is refused whatever value was
                // given.
                throw DecodeError("a trigger has no default");
        }
    } catch (const DecodeError& e) {
        // Within puts the path into the message itself, so the report is given an empty one.
        report.Error("", e.Within(at + ".default").what());
        return false;
    }
    return true;
}

bool ReadCondition(const AnimConditionRecord& r, const AnimControllerDef& def, AnimCondition& c,
                   FieldReport& report, const std::string& at) {
    using M = AnimCondition::Mode;
    // Parameters are found by the hash of their name, so this must be the same hash function
    // BuildController stores in them. They must be in `def` before conditions are read.
    c.param = def.FindParam(StableHash(r.parameter));
    if (c.param < 0) {
        report.Error(at + ".parameter", Format("no parameter '{0}'", TextExcerpt(r.parameter)));
        return false;
    }
    const AnimParamType type = def.parameters[c.param].type;
    const bool flag = type == AnimParamType::Bool || type == AnimParamType::Trigger;
    // Without a mode, a bool or trigger is tested with "if", and a float or int with "greater".
    c.mode = r.mode ? r.mode->value : flag ? M::If : M::Greater;
    // Which modes a type accepts: a trigger only "if", a bool "if" and "ifNot", a float "greater"
    // and "less", an int the four comparisons. So "equals" is accepted for an int but refused for
    // a float. A new parameter type would fall into the int case.
    const bool fits = type == AnimParamType::Trigger ? c.mode == M::If
                      : type == AnimParamType::Bool  ? (c.mode == M::If || c.mode == M::IfNot)
                      : type == AnimParamType::Float ? (c.mode == M::Greater || c.mode == M::Less)
                                                     : !(c.mode == M::If || c.mode == M::IfNot);
    if (!fits) {
        std::string mode;
        for (const auto& [name, value] : ChoiceNames<M>::kNames)
            if (value == c.mode) mode = name;
        report.Error(at + ".mode", Format("'{0}' does not apply to the parameter '{1}'", mode, r.parameter));
        return false;
    }
    c.threshold = r.threshold;
    return true;
}

// The state behaviours: registered types, their fields read as the walk reads any object's.
bool ReadBehaviours(const AnimStateRecord& r, AnimStateDef& state, FieldReport& report,
                    const std::string& at) {
    for (size_t i = 0; i < r.behaviours.size(); ++i) {
        const AnimBehaviourRecord& b = r.behaviours[i];
        const std::string where = Format("{0}.behaviours[{1}]", at, i);
        const TypeInfo* type = TypeRegistry::Find(b.type);
        // The type must be registered, derive from StateBehaviour and be creatable, since an
        // instance is made from it by name.
        if (!type || !type->IsA<StateBehaviour>() || !type->CanCreate()) {
            report.Error(where + ".type", Format("'{0}' is not a state behaviour type", TextExcerpt(b.type)));
            return false;
        }
        if (b.fields) {
            // The fields are read into a throwaway instance just to find faults while the file is
            // being checked. The definition keeps the JSON, not this object. It is destroyed
            // before the failure count is tested, so both outcomes free it.
            void* raw = type->CreateRaw();
            const int failures = ReadFields(*type, raw, *b.fields, where + ".fields", report);
            type->DestroyRaw(raw);
            if (failures > 0) return false;
        }
        state.behaviours.push_back(
            {type, b.fields ? std::make_shared<const nlohmann::json>(*b.fields) : nullptr});
    }
    return true;
}

// Stops at the first fault in a parameter, state or transition and returns null; the partly built
// definition then frees the clips it already owns.
std::unique_ptr<AnimControllerDef> BuildController(const AnimControllerRecord& r, FieldReport& report) {
    auto def = std::make_unique<AnimControllerDef>();
    for (size_t i = 0; i < r.parameters.size(); ++i) {
        const AnimParamRecord& p = r.parameters[i];
        const std::string at = Format("parameters[{0}]", i);
        AnimParam param;
        param.name = p.name;
        param.hash = StableHash(p.name);
        param.type = p.type;
        // Compares hashes, not texts, because later lookups see only the hash. Two different names
        // with the same hash would be refused as well.
        if (def->FindParam(param.hash) >= 0) {
            report.Error(at + ".name", Format("a second parameter '{0}'", TextExcerpt(p.name)));
            return nullptr;
        }
        if (!ReadDefault(p, param, report, at)) return nullptr;
        def->parameters.push_back(std::move(param));
    }

    std::map<std::string, int> slots;
    // `clips` and `ownedClips` grow together, so a slot is an index into both. The handle is made
    // before the clip is moved, as the moved pointer would be null. A repeated name points to the
    // newer slot, while the older clip keeps its own.
    auto addSlot = [&](std::unique_ptr<AnimClip> clip, const std::string& name) {
        const int slot = static_cast<int>(def->clips.size());
        slots[name] = slot;
        def->clips.emplace_back(clip.get());
        def->ownedClips.push_back(std::move(clip));
        return slot;
    };
    for (const auto& [name, source] : r.clips) {
        auto clip = ClipFrom(source, report, Format("clips[{0}]", name));
        if (!clip) return nullptr;
        // The key replaces the name the clip brought with it, so states and override controllers
        // refer to the clip by its key.
        clip->clipName = name;
        clip->SetName(name);
        addSlot(std::move(clip), name);
    }

    for (size_t li = 0; li < r.layers.size(); ++li) {
        const AnimLayerRecord& l = r.layers[li];
        const std::string lat = Format("layers[{0}]", li);
        AnimLayerDef layer;
        // An unnamed first layer is "Base Layer" and an unnamed second one "Layer 1". The name
        // goes into each state's full hash, so renaming a layer changes those hashes.
        layer.name = l.name.value_or(li == 0 ? "Base Layer" : "Layer " + std::to_string(li));
        for (size_t si = 0; si < l.states.size(); ++si) {
            const AnimStateRecord& s = l.states[si];
            const std::string sat = Format("{0}.states[{1}]", lat, si);
            AnimStateDef state;
            state.name = s.name;
            // The new state is not in the layer yet, so a match is an earlier state of the same
            // name. The same name in another layer is fine.
            if (StateIndex(layer, state.name) >= 0) {
                report.Error(sat + ".name", Format("a second state '{0}'", TextExcerpt(state.name)));
                return nullptr;
            }
            state.shortHash = StableHash(state.name);
            // State "Idle" in layer "Base Layer" is hashed as "Base Layer.Idle", which tells apart
            // states that share a name across layers.
            state.fullHash = StableHash(layer.name + "." + state.name);
            state.tag = s.tag;
            state.tagHash = StableHash(state.tag);
            state.speed = s.speed;
            if (s.speedParameter) {
                state.speedParam = def->FindParam(StableHash(*s.speedParameter));
                // The index is tested first, so -1 is not used to read the parameter list.
                if (state.speedParam < 0 || def->parameters[state.speedParam].type != AnimParamType::Float) {
                    report.Error(sat + ".speedParameter",
                                 Format("no float parameter '{0}'", TextExcerpt(*s.speedParameter)));
                    return nullptr;
                }
            }
            if (s.clip) {
                // A text is first looked up among the clips that have a slot, then taken as a file
                // path. Clips added by earlier states count too: after a state with an inline clip
                // named "run", a later state can write "run" and share its slot.
                if (!s.clip->clip && slots.count(s.clip->path)) {
                    state.clip = slots[s.clip->path];
                } else {
                    auto clip = ClipFrom(*s.clip, report, sat + ".clip");
                    if (!clip) return nullptr;
                    if (clip->clipName.empty()) clip->clipName = clip->name();
                    // Copied before the call because the order in which arguments are evaluated is
                    // not fixed: `clip` could already be moved from when its name is read.
                    const std::string name = clip->clipName;
                    state.clip = addSlot(std::move(clip), name);
                }
            }
            if (!ReadBehaviours(s, state, report, sat)) return nullptr;
            layer.states.push_back(std::move(state));
        }
        // Falls back to the first state, a lookup that succeeds. A negative result therefore means
        // a default was named, which is why the error line may read it without a test.
        layer.defaultState = StateIndex(layer, l.defaultState.value_or(layer.states.front().name));
        if (layer.defaultState < 0) {
            report.Error(lat + ".defaultState", Format("no state '{0}'", TextExcerpt(*l.defaultState)));
            return nullptr;
        }
        std::vector<AnimTransition> any, fromStates;
        for (size_t ti = 0; ti < l.transitions.size(); ++ti) {
            const AnimTransitionRecord& t = l.transitions[ti];
            const std::string tat = Format("{0}.transitions[{1}]", lat, ti);
            AnimTransition tr;
            // "any" is recognised before state names are searched. Because -1 means both any state
            // and not found, the test below looks at the text as well.
            tr.from = t.from == "any" ? -1 : StateIndex(layer, t.from);
            if (t.from != "any" && tr.from < 0) {
                report.Error(tat + ".from", Format("no state '{0}' (or \"any\")", TextExcerpt(t.from)));
                return nullptr;
            }
            tr.to = StateIndex(layer, t.to);
            if (tr.to < 0) {
                report.Error(tat + ".to", Format("no state '{0}'", TextExcerpt(t.to)));
                return nullptr;
            }
            for (size_t ci = 0; ci < t.conditions.size(); ++ci) {
                AnimCondition c;
                if (!ReadCondition(t.conditions[ci], *def, c, report, Format("{0}.conditions[{1}]", tat, ci)))
                    return nullptr;
                tr.conditions.push_back(c);
            }
            // Same rule as the record's check. With hasExitTime set but no exitTime, the
            // transition waits for normalized time 1, the end of the source state's first pass.
            tr.hasExitTime = t.hasExitTime.value_or(t.exitTime.has_value());
            tr.exitTime = t.exitTime.value_or(1.0f);
            tr.duration = t.duration;
            tr.offset = t.offset;
            tr.canTransitionToSelf = t.canTransitionToSelf;
            (tr.from < 0 ? any : fromStates).push_back(std::move(tr));
        }
        // Transitions from any state go first, and each group keeps its file order: A to B, any to
        // C, B to A becomes any to C, A to B, B to A.
        layer.transitions = std::move(any);
        layer.transitions.insert(layer.transitions.end(), fromStates.begin(), fromStates.end());
        def->layers.push_back(std::move(layer));
    }
    return def;
}

}  // namespace

namespace detail {

std::unique_ptr<AnimClip> ReadAnimClip(const nlohmann::json& json, FieldReport& report,
                                       const std::string& path) {
    AnimClipRecord record;
    if (!ReadRecord(json, record, report, path)) return nullptr;
    return BuildClip(record, report, path);
}

std::unique_ptr<AnimControllerDef> ReadAnimController(const nlohmann::json& parameters,
                                                      const nlohmann::json& clips,
                                                      const nlohmann::json& layers, FieldReport& report) {
    // The parts are joined again into one object so that report paths start at the file's root, as
    // in "layers[0].states[1]". A null part is left out and treated as absent: parameters and
    // clips are then empty, while absent layers fail the check for at least one layer.
    nlohmann::json root = nlohmann::json::object();
    if (!parameters.is_null()) root["parameters"] = parameters;
    if (!clips.is_null()) root["clips"] = clips;
    if (!layers.is_null()) root["layers"] = layers;
    AnimControllerRecord record;
    if (!ReadRecord(root, record, report)) return nullptr;
    return BuildController(record, report);
}

bool ReadAnimOverrides(const nlohmann::json& overrides, const AnimControllerDef& base,
                       std::map<std::string, std::unique_ptr<AnimClip>>& out, FieldReport& report) {
    nlohmann::json root = nlohmann::json::object();
    if (!overrides.is_null()) root["overrides"] = overrides;
    AnimOverridesRecord record;
    if (!ReadRecord(root, record, report)) return false;
    // Stops at the first bad entry. `out` may by then hold clips from the entries before it, so
    // the result must be tested before `out` is used.
    for (const auto& entry : record.overrides) {
        // Named, not bound: clang 14 cannot capture a structured binding in a lambda.
        const std::string& name = entry.first;
        const AnimClipSource& source = entry.second;
        const std::string at = Format("overrides[{0}]", name);
        // Compares with the names of the base's clips, which for shared clips are their keys.
        // Empty handles are skipped.
        const bool known = std::any_of(base.clips.begin(), base.clips.end(),
                                       [&](const Handle<AnimClip>& c) { return c && c->ClipName() == name; });
        if (!known) {
            report.Error(at, Format("the base controller has no clip '{0}'", TextExcerpt(name)));
            return false;
        }
        auto clip = ClipFrom(source, report, at);
        if (!clip) return false;
        // Stored under the base clip's name; the replacement keeps the name it was read with.
        out[name] = std::move(clip);
    }
    return true;
}

}  // namespace detail
}  // namespace engine
