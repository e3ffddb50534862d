#include "engine/anim/AnimController.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "engine/anim/AnimJson.h"
#include "engine/anim/Animator.h"
#include "engine/assets/Resources.h"
#include "engine/base/Format.h"
#include "engine/base/Hash.h"
#include "engine/base/Log.h"
#include "engine/reflect/DecodeError.h"
#include "engine/reflect/JsonRead.h"

namespace engine {
namespace {

using anim_json::Reader;

// A clip given as a resource path or an inline object.
std::unique_ptr<AnimClip> ClipFrom(const Reader& r) {
    if (r.json().is_string()) {
        const std::string path = r.json().get<std::string>();
        auto* text = Resources::TryLoad<TextAsset>(path);
        if (!text) r.Fail("", "no clip file '" + path + "'");
        nlohmann::json json = engine::ParseJsonText(text->text());
        if (json.is_discarded()) r.Fail("", "the clip file '" + path + "' is not valid JSON");
        try {
            auto clip = anim_json::ParseClip(Reader(json, ""));
            if (clip->clipName.empty()) clip->SetName(std::filesystem::path(path).filename().string());
            return clip;
        } catch (const anim_json::Error& e) {
            r.Fail("", "in the clip file '" + path + "': " + e.what());
        }
    }
    return anim_json::ParseClip(r);
}

AnimParamType ParamType(const Reader& r) {
    const std::string type = r.Text("type");
    if (type == "float") return AnimParamType::Float;
    if (type == "int") return AnimParamType::Int;
    if (type == "bool") return AnimParamType::Bool;
    if (type == "trigger") return AnimParamType::Trigger;
    r.Fail("type", "'" + type + "' is not float, int, bool or trigger");
}

AnimCondition ReadCondition(const Reader& r, const AnimControllerDef& def) {
    r.RequireObject();
    AnimCondition c;
    const std::string name = r.Text("parameter");
    c.param = def.FindParam(StableHash(name));
    if (c.param < 0) r.Fail("parameter", "no parameter '" + name + "'");
    const AnimParamType type = def.parameters[c.param].type;
    const bool flag = type == AnimParamType::Bool || type == AnimParamType::Trigger;
    const std::string mode = r.Text("mode", flag ? "if" : "greater");
    using M = AnimCondition::Mode;
    static const std::map<std::string, M> modes = {{"if", M::If},           {"ifNot", M::IfNot},
                                                   {"greater", M::Greater}, {"less", M::Less},
                                                   {"equals", M::Equals},   {"notEqual", M::NotEqual}};
    auto it = modes.find(mode);
    if (it == modes.end()) r.Fail("mode", "'" + mode + "' is not a condition mode");
    c.mode = it->second;
    const bool ok = type == AnimParamType::Trigger ? c.mode == M::If
                    : type == AnimParamType::Bool  ? (c.mode == M::If || c.mode == M::IfNot)
                    : type == AnimParamType::Float ? (c.mode == M::Greater || c.mode == M::Less)
                                                   : !(c.mode == M::If || c.mode == M::IfNot);
    if (!ok) r.Fail("mode", "'" + mode + "' does not apply to the parameter '" + name + "'");
    c.threshold = r.Number("threshold", 0.0f);
    return c;
}

void CheckBehaviours(const Reader& r) {
    for (const auto& [i, b] : r.Items("behaviours")) {
        b.RequireObject();
        const std::string typeName = b.Text("type");
        const TypeInfo* type = TypeRegistry::Find(typeName);
        if (!type || !type->IsA<StateBehaviour>() || !type->CanCreate())
            b.Fail("type", "'" + typeName + "' is not a state behaviour type");
        if (!b.Has("fields")) continue;
        void* raw = type->CreateRaw();
        try {
            type->Decode(raw, b.json()["fields"]);
        } catch (const DecodeError& e) {
            type->DestroyRaw(raw);
            b.Fail("fields", e.what());
        }
        type->DestroyRaw(raw);
    }
}

int StateIndex(const AnimLayerDef& layer, const std::string& name) {
    for (size_t i = 0; i < layer.states.size(); ++i)
        if (layer.states[i].name == name) return static_cast<int>(i);
    return -1;
}

std::unique_ptr<AnimControllerDef> Parse(const nlohmann::json& parameters, const nlohmann::json& clips,
                                         const nlohmann::json& layers) {
    auto def = std::make_unique<AnimControllerDef>();
    nlohmann::json root = nlohmann::json::object();
    if (!parameters.is_null()) root["parameters"] = parameters;
    if (!clips.is_null()) root["clips"] = clips;
    if (!layers.is_null()) root["layers"] = layers;
    const Reader r(root, "");

    for (const auto& [i, p] : r.Items("parameters")) {
        p.RequireObject();
        AnimParam param;
        param.name = p.Text("name");
        param.hash = StableHash(param.name);
        if (def->FindParam(param.hash) >= 0) p.Fail("name", "a second parameter '" + param.name + "'");
        param.type = ParamType(p);
        switch (param.type) {
            case AnimParamType::Float:
                param.defaultFloat = p.Number("default", 0.0f);
                break;
            case AnimParamType::Int:
                param.defaultInt = p.Integer("default", 0);
                break;
            case AnimParamType::Bool:
                param.defaultBool = p.Flag("default", false);
                break;
            case AnimParamType::Trigger:
                break;
        }
        def->parameters.push_back(std::move(param));
    }

    std::map<std::string, int> slots;
    if (r.Has("clips")) {
        if (!root["clips"].is_object()) r.Fail("clips", "must be an object of clips by name");
        for (const auto& [name, value] : root["clips"].items()) {
            auto clip = ClipFrom(Reader(value, "clips." + name));
            clip->clipName = name;
            clip->SetName(name);
            slots[name] = static_cast<int>(def->clips.size());
            def->clips.emplace_back(clip.get());
            def->ownedClips.push_back(std::move(clip));
        }
    }

    const auto layerItems = r.Items("layers");
    if (layerItems.empty()) r.Fail("layers", "a controller needs at least one layer");
    for (const auto& [li, l] : layerItems) {
        l.RequireObject();
        AnimLayerDef layer;
        layer.name = l.Text("name", li == 0 ? "Base Layer" : "Layer " + std::to_string(li));
        const auto stateItems = l.Items("states");
        if (stateItems.empty()) l.Fail("states", "a layer needs at least one state");
        for (const auto& [si, s] : stateItems) {
            s.RequireObject();
            AnimStateDef state;
            state.name = s.Text("name");
            if (StateIndex(layer, state.name) >= 0) s.Fail("name", "a second state '" + state.name + "'");
            state.shortHash = StableHash(state.name);
            state.fullHash = StableHash(layer.name + "." + state.name);
            state.tag = s.Text("tag", "");
            state.tagHash = StableHash(state.tag);
            state.speed = s.Number("speed", 1.0f);
            if (s.Has("speedParameter")) {
                const std::string p = s.Text("speedParameter");
                state.speedParam = def->FindParam(StableHash(p));
                if (state.speedParam < 0 || def->parameters[state.speedParam].type != AnimParamType::Float)
                    s.Fail("speedParameter", "no float parameter '" + p + "'");
            }
            if (s.Has("clip")) {
                const nlohmann::json& c = s.json()["clip"];
                if (c.is_string() && slots.count(c.get<std::string>())) {
                    state.clip = slots[c.get<std::string>()];
                } else {
                    auto clip = ClipFrom(s.Child("clip"));
                    if (clip->clipName.empty()) clip->clipName = clip->name();
                    state.clip = static_cast<int>(def->clips.size());
                    slots[clip->clipName] = state.clip;
                    def->clips.emplace_back(clip.get());
                    def->ownedClips.push_back(std::move(clip));
                }
            }
            CheckBehaviours(s);
            if (s.Has("behaviours")) state.behaviours = s.json()["behaviours"];
            layer.states.push_back(std::move(state));
        }
        const std::string first = layer.states.front().name;
        layer.defaultState = StateIndex(layer, l.Text("defaultState", first));
        if (layer.defaultState < 0) l.Fail("defaultState", "no state '" + l.Text("defaultState") + "'");

        std::vector<AnimTransition> any, fromStates;
        for (const auto& [ti, t] : l.Items("transitions")) {
            t.RequireObject();
            AnimTransition tr;
            const std::string from = t.Text("from");
            tr.from = from == "any" ? -1 : StateIndex(layer, from);
            if (from != "any" && tr.from < 0) t.Fail("from", "no state '" + from + "' (or \"any\")");
            const std::string to = t.Text("to");
            tr.to = StateIndex(layer, to);
            if (tr.to < 0) t.Fail("to", "no state '" + to + "'");
            for (const auto& [ci, c] : t.Items("conditions")) tr.conditions.push_back(ReadCondition(c, *def));
            tr.hasExitTime = t.Flag("hasExitTime", t.Has("exitTime"));
            tr.exitTime = t.Number("exitTime", 1.0f);
            tr.duration = t.Number("duration", 0.0f);
            if (tr.duration < 0.0f) t.Fail("duration", "must not be negative");
            tr.offset = t.Number("offset", 0.0f);
            tr.canTransitionToSelf = t.Flag("canTransitionToSelf", false);
            if (!tr.hasExitTime && tr.conditions.empty())
                t.Fail("conditions", "a transition without exit time needs a condition");
            (tr.from < 0 ? any : fromStates).push_back(std::move(tr));
        }
        layer.transitions = std::move(any);
        layer.transitions.insert(layer.transitions.end(), fromStates.begin(), fromStates.end());
        def->layers.push_back(std::move(layer));
    }
    return def;
}

}  // namespace

int AnimControllerDef::FindParam(int32_t hash) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].hash == hash) return static_cast<int>(i);
    return -1;
}

AnimController::~AnimController() = default;

AnimController* AnimController::Create(const nlohmann::json& json, const std::string& source) {
    auto* c = new AnimController();
    c->source_ = source;
    if (json.is_object()) {
        c->parameters_ = json.value("parameters", nlohmann::json());
        c->clips_ = json.value("clips", nlohmann::json());
        c->layers_ = json.value("layers", nlohmann::json());
    }
    return c;
}

std::string AnimController::Source() const {
    if (!source_.empty()) return source_;
    return "Resources/" + ResourcePath() + ".json";
}

const AnimControllerDef* AnimController::Definition() {
    if (!def_) {
        try {
            def_ = Parse(parameters_, clips_, layers_);
        } catch (const anim_json::Error& e) {
            Log::Error(Format("ANIM: {0}: {1}", Source(), e.what()));
            def_ = std::unique_ptr<AnimControllerDef>();
        }
    }
    return def_->get();
}

const AnimClip* AnimController::ClipAt(int slot) {
    const AnimControllerDef* def = Definition();
    if (!def || slot < 0 || slot >= static_cast<int>(def->clips.size())) return nullptr;
    return def->clips[slot].get();
}

std::vector<const AnimClip*> AnimController::Clips() {
    std::vector<const AnimClip*> out;
    const AnimControllerDef* def = Definition();
    if (!def) return out;
    for (size_t i = 0; i < def->clips.size(); ++i)
        if (const AnimClip* c = ClipAt(static_cast<int>(i))) out.push_back(c);
    return out;
}

AnimOverrides* AnimOverrides::Create(const nlohmann::json& json, const std::string& source) {
    auto* o = new AnimOverrides();
    o->source_ = source;
    if (json.is_object()) {
        if (json.contains("controller") && json["controller"].is_string())
            o->baseController_ = json["controller"].get<std::string>();
        o->overridesJson_ = json.value("overrides", nlohmann::json());
    }
    return o;
}

bool AnimOverrides::Resolve() {
    if (resolved_) return valid_;
    resolved_ = true;
    try {
        const nlohmann::json root = {{"controller", baseController_}, {"overrides", overridesJson_}};
        const Reader r(root, "");
        if (baseController_.empty()) r.Fail("controller", "missing");
        AnimController* base = Resources::TryLoad<AnimController>(baseController_);
        if (!base) r.Fail("controller", "no controller '" + baseController_ + "'");
        base_ = Handle<AnimController>(base);
        const AnimControllerDef* def = base->Definition();
        if (!def) r.Fail("controller", "the controller '" + baseController_ + "' is malformed");
        if (!overridesJson_.is_null() && !overridesJson_.is_object())
            r.Fail("overrides", "must be an object of clips by base clip name");
        if (overridesJson_.is_object()) {
            for (const auto& entry : overridesJson_.items()) {
                // Named, not bound: clang 14 cannot capture a structured binding in a lambda.
                const std::string& name = entry.key();
                const nlohmann::json& value = entry.value();
                const bool known =
                    std::any_of(def->clips.begin(), def->clips.end(),
                                [&](const Handle<AnimClip>& c) { return c && c->ClipName() == name; });
                const Reader item(value, "overrides." + name);
                if (!known) item.Fail("", "the base controller has no clip '" + name + "'");
                auto clip = ClipFrom(item);
                overrides_[name] = Handle<AnimClip>(clip.get());
                owned_.push_back(std::move(clip));
            }
        }
        valid_ = true;
    } catch (const anim_json::Error& e) {
        Log::Error(Format("ANIM: {0}: {1}", Source(), e.what()));
    }
    return valid_;
}

AnimController* AnimOverrides::base() {
    return Resolve() ? base_.get() : nullptr;
}

const AnimControllerDef* AnimOverrides::Definition() {
    AnimController* b = base();
    return b ? b->Definition() : nullptr;
}

const AnimClip* AnimOverrides::OverrideFor(const std::string& baseClipName) {
    if (!Resolve()) return nullptr;
    auto it = overrides_.find(baseClipName);
    return it == overrides_.end() ? nullptr : it->second.get();
}

const AnimClip* AnimOverrides::ClipAt(int slot) {
    AnimController* b = base();
    const AnimClip* original = b ? b->ClipAt(slot) : nullptr;
    if (!original) return nullptr;
    const AnimClip* replaced = OverrideFor(original->ClipName());
    return replaced ? replaced : original;
}

}  // namespace engine

GRAVIK_REFLECT(engine::AnimController, "AnimController") {
    type.Base<engine::DataAsset>()
        .Field("parameters", &engine::AnimController::parameters_)
        .Field("clips", &engine::AnimController::clips_)
        .Field("layers", &engine::AnimController::layers_);
}

GRAVIK_REFLECT(engine::AnimOverrides, "AnimOverrides") {
    type.Base<engine::AnimController>()
        .Field("controller", &engine::AnimOverrides::baseController_)
        .Field("overrides", &engine::AnimOverrides::overridesJson_);
}
