/*
 * Holds controllers as raw JSON and turns them into a checked definition the first time one is
 * asked for. AnimController reads its own parameters, clips and layers. AnimOverrides takes the
 * definition of a base controller and swaps clips by name, so slots and parameters stay those of
 * the base. Both remember the outcome, failure included, so an error is logged once and JSON set
 * after the first use has no effect.
 */
#include "engine/anim/AnimController.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimFiles.h"
#include "engine/anim/Animator.h"
#include "engine/assets/Resources.h"
#include "engine/base/Excerpt.h"
#include "engine/base/Format.h"
#include "engine/base/Hash.h"
#include "engine/base/Log.h"
#include "engine/reflect/DecodeError.h"
#include "engine/reflect/FieldWalker.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine {

struct AnimController::Parts {
    nlohmann::json parameters, clips, layers;
    nlohmann::json overrides;  // an override controller's
};

int AnimControllerDef::FindParam(int32_t hash) const {
    // A linear search; the first parameter with the hash wins, and -1 means there is none.
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].hash == hash) return static_cast<int>(i);
    return -1;
}

AnimController::AnimController() : parts_(std::make_unique<Parts>()) {}

// Defined here because unique_ptr needs the full Parts type to delete it.
AnimController::~AnimController() = default;

AnimController* AnimController::Create(const nlohmann::json& json, const std::string& source) {
    auto* c = new AnimController();
    c->source_ = source;
    // JSON that isn't an object, or lacks a key, leaves null parts. Nothing is reported yet; that
    // waits for Definition.
    if (json.is_object()) {
        c->parts_->parameters = json.value("parameters", nlohmann::json());
        c->parts_->clips = json.value("clips", nlohmann::json());
        c->parts_->layers = json.value("layers", nlohmann::json());
    }
    return c;
}

std::string AnimController::Source() const {
    if (!source_.empty()) return source_;
    return "Resources/" + ResourcePath() + ".json";
}

const AnimControllerDef* AnimController::Definition() {
    // Two levels of empty: an unset `def_` means not read yet, while a set one holding null means
    // the parts were malformed. The second is kept too, so a bad controller isn't parsed again on
    // each call.
    if (!def_) {
        FieldReport report(Source());
        report.SetConsequence("animators given it stay idle");
        def_ = detail::ReadAnimController(parts_->parameters, parts_->clips, parts_->layers, report);
    }
    return def_->get();
}

const AnimClip* AnimController::ClipAt(int slot) {
    const AnimControllerDef* def = Definition();
    // Slots index the definition's clip list; a slot out of range gives null rather than an error.
    if (!def || slot < 0 || slot >= static_cast<int>(def->clips.size())) return nullptr;
    return def->clips[slot].get();
}

std::vector<const AnimClip*> AnimController::Clips() {
    std::vector<const AnimClip*> out;
    const AnimControllerDef* def = Definition();
    if (!def) return out;
    // Slots without a clip are left out, so a position in the result need not be the slot number.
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
        o->parts_->overrides = json.value("overrides", nlohmann::json());
    }
    return o;
}

bool AnimOverrides::Resolve() {
    if (resolved_) return valid_;
    // Set before the work, so a failure isn't tried or logged again, and a call that comes back
    // here while resolving gets false instead of recursing.
    resolved_ = true;
    FieldReport report(Source());
    report.SetConsequence("animators given it stay idle");
    AnimController* base =
        baseController_.empty() ? nullptr : Resources::TryLoad<AnimController>(baseController_);
    const AnimControllerDef* def = base ? base->Definition() : nullptr;
    if (baseController_.empty())
        report.Error("controller", "missing");
    else if (!base)
        report.Error("controller", Format("no controller '{0}'", TextExcerpt(baseController_)));
    else if (!def)
        report.Error("controller", Format("the controller '{0}' is malformed", TextExcerpt(baseController_)));
    std::map<std::string, std::unique_ptr<AnimClip>> clips;
    // On failure the clips read so far die with the local map, leaving `overrides_` empty and
    // `valid_` false.
    if (!def || !detail::ReadAnimOverrides(parts_->overrides, *def, clips, report)) return false;
    base_ = Handle<AnimController>(base);
    for (auto& [name, clip] : clips) {
        // The map only refers to the clip; `owned_` keeps it alive. The handle must be taken
        // first, as the move on the next line empties `clip`.
        overrides_[name] = Handle<AnimClip>(clip.get());
        owned_.push_back(std::move(clip));
    }
    valid_ = true;
    return true;
}

AnimController* AnimOverrides::base() {
    // Null when resolving failed, and also when the handle no longer finds the base, so callers
    // check on each use.
    return Resolve() ? base_.get() : nullptr;
}

const AnimControllerDef* AnimOverrides::Definition() {
    AnimController* b = base();
    return b ? b->Definition() : nullptr;
}

const AnimClip* AnimOverrides::OverrideFor(const std::string& baseClipName) {
    // Null stands both for a failed resolve and for a clip that isn't overridden; ClipAt tells
    // them apart by asking for the base first.
    if (!Resolve()) return nullptr;
    auto it = overrides_.find(baseClipName);
    return it == overrides_.end() ? nullptr : it->second.get();
}

const AnimClip* AnimOverrides::ClipAt(int slot) {
    AnimController* b = base();
    const AnimClip* original = b ? b->ClipAt(slot) : nullptr;
    if (!original) return nullptr;
    // Matched by clip name, not by slot: if slots 0 and 3 both hold a clip named "Run", one
    // override for "Run" replaces both.
    const AnimClip* replaced = OverrideFor(original->ClipName());
    return replaced ? replaced : original;
}

}  // namespace engine

// The file's parts go to the controller as read; Definition checks them at first use.
GRAVIK_REFLECT(engine::AnimController, "AnimController") {
    using C = engine::AnimController;
    using nlohmann::json;
    type.Base<engine::DataAsset>()
        .Property(
            "parameters", [](const C& c) { return c.parts_->parameters; },
            [](C& c, json j) { c.parts_->parameters = std::move(j); }, engine::Access::Public, true)
        .Property(
            "clips", [](const C& c) { return c.parts_->clips; },
            [](C& c, json j) { c.parts_->clips = std::move(j); }, engine::Access::Public, true)
        .Property(
            "layers", [](const C& c) { return c.parts_->layers; },
            [](C& c, json j) { c.parts_->layers = std::move(j); }, engine::Access::Public, true);
}

GRAVIK_REFLECT(engine::AnimOverrides, "AnimOverrides") {
    using O = engine::AnimOverrides;
    // Adds to AnimController's registration. Setting these two only stores them; Resolve reads
    // them once, so they must be in place before the first request for a clip or definition.
    type.Base<engine::AnimController>()
        .Field("controller", &O::baseController_)
        .Property(
            "overrides", [](const O& o) { return o.parts_->overrides; },
            [](O& o, nlohmann::json j) { o.parts_->overrides = std::move(j); }, engine::Access::Public, true);
}
