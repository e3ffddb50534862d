#pragma once
#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/AnimClip.h"
#include "engine/assets/Asset.h"
#include "engine/base/Enum.h"
#include "engine/reflect/ReflectFriend.h"

namespace engine {

class TypeInfo;

GRAVIK_ENUM(AnimParamType, uint8_t, (Float, 0), (Int, 1), (Bool, 2), (Trigger, 3));

struct AnimParam {
    std::string name;
    int32_t hash = 0;
    AnimParamType type = AnimParamType::Float;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
};

struct AnimCondition {
    GRAVIK_NESTED_ENUM(Mode, uint8_t, (If, 0), (IfNot, 1), (Greater, 2), (Less, 3), (Equals, 4),
                       (NotEqual, 5));
    int param = 0;  // index into the controller's parameters
    Mode mode = Mode::If;
    float threshold = 0.0f;
};

struct AnimTransition {
    int from = -1;  // state index; -1 from any state
    int to = 0;
    std::vector<AnimCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;  // normalized time of the source state
    float duration = 0.0f;  // seconds during which both states run
    float offset = 0.0f;    // normalized time the destination starts at
    bool canTransitionToSelf = false;
};

// A state behaviour of a state: its type and the fields each animator's copy is given.
struct AnimBehaviourDef {
    const TypeInfo* type = nullptr;
    std::shared_ptr<const nlohmann::json> fields;  // none: the type's defaults
};

struct AnimStateDef {
    std::string name;
    int32_t shortHash = 0;
    int32_t fullHash = 0;  // of "<layer name>.<state name>"
    std::string tag;
    int32_t tagHash = 0;
    int clip = -1;  // slot in the controller's clip list; -1 for an empty state
    float speed = 1.0f;
    int speedParam = -1;                       // a float parameter multiplying the speed
    std::vector<AnimBehaviourDef> behaviours;  // made anew for every animator
};

struct AnimLayerDef {
    std::string name;
    int defaultState = 0;
    std::vector<AnimStateDef> states;
    std::vector<AnimTransition> transitions;  // any-state ones first, then in file order
};

// The read form of a controller file (see docs/animator-controller.md).
struct AnimControllerDef {
    std::vector<AnimParam> parameters;
    std::vector<AnimLayerDef> layers;
    std::vector<Handle<AnimClip>> clips;                // the clip slots states play
    std::vector<std::unique_ptr<AnimClip>> ownedClips;  // the inline ones

    int FindParam(int32_t hash) const;
};

// A state machine asset for animators: {"$type": "AnimController", "parameters": [...],
// "clips": {...}, "layers": [...]}. The file is checked when first used; a malformed one is
// reported once, with its path and the first bad field, and animators given it stay idle.
class AnimController : public DataAsset {
public:
    AnimController();
    ~AnimController() override;

    // A controller from JSON in memory (it owns itself: Destroy it when done). Malformed JSON
    // gives a controller whose Definition() is none, reported as for a file named `source`.
    static AnimController* Create(const nlohmann::json& json, const std::string& source);

    // The checked form, or none when malformed.
    virtual const AnimControllerDef* Definition();
    // The clip a slot plays: the base clip, or its replacement in an override controller.
    virtual const AnimClip* ClipAt(int slot);
    // Every clip slot's clip in slot order (replacements included).
    std::vector<const AnimClip*> Clips();

protected:
    std::string Source() const;
    std::string source_;  // what log lines name; the resource file when empty

    // The file's parts as read, checked when first used.
    struct Parts;
    std::unique_ptr<Parts> parts_;

private:
    GRAVIK_REFLECT_FRIEND;
    std::optional<std::unique_ptr<AnimControllerDef>> def_;  // empty until checked
};

// A controller that plays another controller's state machine with some clips replaced, by base
// clip name: {"$type": "AnimOverrides", "controller": "<resource path>", "overrides":
// {"<base clip name>": <clip object or AnimClip resource path>}}.
class AnimOverrides : public AnimController {
public:
    static AnimOverrides* Create(const nlohmann::json& json, const std::string& source);

    const AnimControllerDef* Definition() override;
    const AnimClip* ClipAt(int slot) override;
    AnimController* base();
    // The clip that replaces the base clip of that name, or none.
    const AnimClip* OverrideFor(const std::string& baseClipName);

private:
    GRAVIK_REFLECT_FRIEND;
    bool Resolve();

    std::string baseController_;
    Handle<AnimController> base_;
    std::map<std::string, Handle<AnimClip>> overrides_;
    std::vector<std::unique_ptr<AnimClip>> owned_;
    bool resolved_ = false;
    bool valid_ = false;
};

}  // namespace engine
