/*
 * Plays sounds by group name. A play picks one of the group's variations, loads its clip, and sets
 * up a SoundInstance with its own AudioSource, taken from that variation's idle list or newly
 * made. The state lives in a Library per World, filled from the group files at the first lookup.
 * UpdateSoundLibrary ticks the running instances and gives back those whose source has stopped, to
 * be kept idle or destroyed. Since instances are reused, a play number tells an old handle from a
 * new play.
 */
#include "engine/audio/SoundLibrary.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <stdexcept>
#include <unordered_map>

#include "engine/assets/Resources.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSystem.h"
#include "engine/base/Enum.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/reflect/JsonRead.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SceneSerializer.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

// Index i means the same variation in `group.variations`, `clips`, `clipFailed` and the idle list
// `firstPool + i`, so the number of variations must stay fixed once the group is added.
struct GroupState {
    SoundGroup group;
    std::vector<Handle<AudioClip>> clips;
    std::vector<bool> clipFailed;  // reported once, then left silent
    std::vector<int> bag;          // Random: this round's order
    size_t bagNext = 0;
    // The variation taken last from the bag, or -1 before the first; it keeps a new round from
    // opening with the same sound.
    int last = -1;
    size_t nextInOrder = 0;
    size_t firstPool = 0;  // the library's idle list of variation 0; the others follow it
    // The bus it names as found when the library had `busesSeen` buses (buses are only added,
    // and stay where they are, until the library is reset).
    SoundBus* bus = nullptr;
    // No bus count equals the initial value, so the first play looks the bus up.
    size_t busesSeen = SIZE_MAX;
};

// Group names looked up as given, with no copy into a string.
struct NameHash {
    using is_transparent = void;
    // Together with std::equal_to<>, `is_transparent` is what lets find() take a string_view.
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};

// Groups and buses are held by pointer, so their addresses survive growth of the containers; the
// cached `bus` in GroupState and the reference AddBus returns depend on it.
struct Library {
    bool loaded = false;
    // Looked up only, never walked.
    std::unordered_map<std::string, std::unique_ptr<GroupState>, NameHash, std::equal_to<>> groups;
    std::vector<std::unique_ptr<SoundBus>> buses;
    // Names already warned about, so a sound asked for every frame logs once.
    std::set<std::string, std::less<>> reportedUnknown;
    Handle<AudioMixer> mixer;
    std::vector<Handle<SoundInstance>> instances;
    // Grows only at its end, so the indexes kept in `firstPool` and in an instance's `pool_` stay
    // right until Reset.
    std::vector<std::vector<Handle<SoundInstance>>> idle;  // per variation of every group
};

// The current World's, so that a game's sounds and plays go with it (the calls that need a
// World assert that first).
Library& Lib() {
    return WorldState<Library>();
}

void EnsureLoaded() {
    Library& lib = Lib();
    if (lib.loaded || !World::Current()) return;
    // Set before the files are read: AddFromJson calls AddGroup, which calls back here, and would
    // recurse without end otherwise.
    lib.loaded = true;
    for (TextAsset* file : Resources::LoadAll<TextAsset>(SoundLibrary::GroupsFolder)) {
        std::string error;
        auto json = engine::ParseJsonText(file->text(), &error);
        const std::string source = "Resources/" + file->ResourcePath() + ".json";
        if (json.is_discarded()) {
            Log::Error(Format("{0}: not valid JSON: {1}; none of its groups load", source, error));
            continue;
        }
        SoundLibrary::AddFromJson(json, source);
    }
}

GroupState* FindState(std::string_view name) {
    EnsureLoaded();
    auto& groups = Lib().groups;
    auto it = groups.find(name);
    return it == groups.end() ? nullptr : it->second.get();
}

// The index the group plays next, advancing its order when `take`.
int PickVariation(GroupState& s, bool take) {
    const int n = static_cast<int>(s.group.variations.size());
    if (s.group.order == VariationOrder::InOrder) {
        // With three variations the plays go 0, 1, 2, 0.
        const int i = static_cast<int>(s.nextInOrder % n);
        if (take) s.nextInOrder = (i + 1) % n;
        return i;
    }
    // A used-up bag is refilled even when only peeking. The new order is kept, so the next play
    // takes what the peek showed.
    if (s.bagNext >= s.bag.size()) {
        s.bag.resize(n);
        for (int i = 0; i < n; ++i) s.bag[i] = i;
        // A Fisher-Yates shuffle: place i swaps with one of 0..i, which relies on Range leaving
        // out its upper bound.
        for (int i = n - 1; i > 0; --i) std::swap(s.bag[i], s.bag[Random::Presentation().Range(0, i + 1)]);
        // If 2 was played last and the new round is [2, 0, 1], the 2 trades places with a later
        // entry, giving [0, 2, 1] or [1, 0, 2]. A lone variation has to repeat.
        if (n > 1 && s.bag[0] == s.last)
            std::swap(s.bag[0], s.bag[1 + Random::Presentation().Range(0, n - 1)]);
        s.bagNext = 0;
    }
    const int i = s.bag[s.bagNext];
    if (take) {
        ++s.bagNext;
        s.last = i;
    }
    return i;
}

// A clip is loaded at its first play and kept by handle. If the handle later reads null, the clip
// is loaded again, whereas a failed load is remembered and not retried until Reset.
AudioClip* ClipOf(GroupState& s, size_t index) {
    if (s.clips[index]) return s.clips[index].get();
    if (s.clipFailed[index]) return nullptr;
    const SoundVariation& v = s.group.variations[index];
    AudioClip* clip = Resources::Load<AudioClip>(v.clipPath);
    if (!clip) {
        s.clipFailed[index] = true;
        Log::Error(
            Format("AUDIO: sound group '{0}' variation '{1}': clip '{2}' cannot play; the variation stays "
                   "silent",
                   s.group.name, v.name, v.clipPath));
        return nullptr;
    }
    s.clips[index] = Handle<AudioClip>(clip);
    return clip;
}

// Flat plays without spatial blend and the other two with full blend. AtPoint and Following differ
// in whether Start is also given a target.
GRAVIK_ENUM(Placement, int, (Flat, 0), (AtPoint, 1), (Following, 2));

}  // namespace

// Instances whose sound ended, kept out of play in the template store (asleep, seen by no scene
// walk nor the state hash) and brought back for the same variation's next play placed as a new
// one would be: the persistent scene's last root, every setting as made.
struct SoundPool {
    static SoundInstance* Take(Library& lib, const GroupState& s, size_t index) {
        auto& idle = lib.idle[s.firstPool + index];
        while (!idle.empty()) {
            SoundInstance* instance = idle.back().get();
            // Removed before it is checked, so a dead entry leaves the list and the loop moves on
            // to the next.
            idle.pop_back();
            if (!instance || instance->IsDestroyed()) continue;
            SceneObject& object = instance->sceneObject();
            AudioSource* source = instance->source_.get();
            // An instance that lost its source can no longer play, so its object goes too.
            if (!source || source->IsDestroyed()) {
                Object::Destroy(&object);
                continue;
            }
            // Game code could reach the object during its last play, so tag, layer, activity,
            // rotation, scale and source settings are all put back. Position is left to Start,
            // which sets it for every play.
            if (!object.CompareTag("Untagged")) object.SetTag("Untagged");
            if (object.layer() != 0) object.SetLayer(0);
            object.SetActive(true);
            Transform& t = object.transform();
            t.SetLocalRotation(Quaternion::identity());
            t.SetLocalScale(Vector3::one());
            source->ResetSettings();
            source->playOnAwake = false;
            source->SetEnabled(true);
            instance->SetEnabled(true);
            // Give accepts back only roots of the persistent scene, so a reused instance has to
            // return there.
            SceneSerializer::MoveToScene(object, World::Current()->persistentScene());
            return instance;
        }
        return nullptr;
    }

    static SoundInstance* Make(const GroupState& s, size_t index) {
        const SoundVariation& v = s.group.variations[index];
        SceneObject* object = SceneObject::Create(Format("Sound {0}/{1}", s.group.name, v.name));
        SceneObject::DontDestroyOnLoad(object);
        auto* source = object->AddComponent<AudioSource>();
        source->playOnAwake = false;
        auto* instance = object->AddComponent<SoundInstance>();
        // Names the idle list this instance belongs to, for Give to find.
        instance->pool_ = static_cast<int>(s.firstPool + index);
        instance->source_ = Handle<AudioSource>(source);
        // Read after both components are added. Give compares it later to detect that components
        // have changed since.
        instance->components_ = object->componentsRevision();
        return instance;
    }

    // The sound ended: every handle to its play reads null from now on.
    static void Give(Library& lib, SoundInstance& instance) {
        // Comes before the decision below, so old handles read null whether the instance is kept
        // or destroyed.
        ++instance.play_;
        SceneObject& object = instance.sceneObject();
        World* world = World::Current();
        // Only an instance as the library made it goes back: a root of the persistent scene with
        // its own two parts and no children, whose state its settings give again.
        const bool reusable =
            world && instance.pool_ >= 0 && static_cast<size_t>(instance.pool_) < lib.idle.size() &&
            lib.idle[static_cast<size_t>(instance.pool_)].size() < SoundLibrary::IdlePerVariation &&
            !object.IsDestroyed() && object.transform().parent() == nullptr &&
            object.scene() == &world->persistentScene() && object.transform().childCount() == 0 &&
            object.componentsRevision() == instance.components_ && instance.source_;
        // Also reached when the idle list is full, which bounds the memory a burst of plays leaves
        // behind.
        if (!reusable) {
            Object::Destroy(&object);
            return;
        }
        instance.source_->Stop();
        // An idle instance must not keep a target from its last play.
        instance.follow_.Reset();
        instance.baseVolume_ = 1.0f;
        instance.fadeStart_ = 0.0;
        // An end before the start means no fade; Tick tests for exactly that.
        instance.fadeEnd_ = -1.0;
        instance.fadeFrom_ = 1.0f;
        instance.fade_ = 1.0f;
        // Being in the template store is also how play() recognises an idle instance and returns
        // an empty handle.
        SceneSerializer::MoveToScene(object, world->templateStore());
        lib.idle[static_cast<size_t>(instance.pool_)].emplace_back(&instance);
    }
};

namespace {

// Looks the name up again only when the number of buses has changed: a result found with two buses
// is dropped once a third exists. A missing bus is remembered in the same way.
SoundBus* BusOf(Library& lib, GroupState& s) {
    if (s.busesSeen != lib.buses.size()) {
        s.bus = SoundLibrary::FindBus(s.group.bus);
        s.busesSeen = lib.buses.size();
    }
    return s.bus;
}

// The one path behind Play, PlayAt and PlayFollowing. Everything that can refuse the play comes
// before an instance is taken, so a refusal returns an empty result and leaves nothing to undo.
PlayResult Start(std::string_view name, Placement placement, const Vector3& position, Transform* target,
                 const PlayOptions& options) {
    if (name.empty()) return {};
    if (!World::Require("AUDIO: SoundLibrary::Play needs a World")) return {};
    Library& lib = Lib();
    GroupState* s = FindState(name);
    if (!s) {
        // The insertion succeeds only the first time, so the warning appears once per name.
        if (lib.reportedUnknown.emplace(name).second)
            Log::Warning(Format("AUDIO: there is no sound group named '{0}'; nothing plays", name));
        return {};
    }
    if (s->group.variations.empty()) return {};
    int index = -1;
    if (!options.variation.empty()) {
        // A variation asked for by name leaves the group's order untouched. If two share the name,
        // the later one is used.
        for (size_t i = 0; i < s->group.variations.size(); ++i)
            if (s->group.variations[i].name == options.variation) index = static_cast<int>(i);
        if (index < 0) {
            Log::Warning(Format("AUDIO: sound group '{0}' has no variation '{1}'; nothing plays",
                                s->group.name, options.variation));
            return {};
        }
    } else {
        // The order moves on even if the clip then fails to load, so a broken variation costs its
        // own turn and does not block the others.
        index = PickVariation(*s, true);
    }
    AudioClip* clip = ClipOf(*s, static_cast<size_t>(index));
    if (!clip) return {};
    const SoundVariation& v = s->group.variations[static_cast<size_t>(index)];

    SoundInstance* instance = SoundPool::Take(lib, *s, static_cast<size_t>(index));
    if (!instance) instance = SoundPool::Make(*s, static_cast<size_t>(index));
    // Needed for flat sounds as well, since a reused object still stands where its last play
    // ended.
    instance->transform().SetPosition(target ? target->position() : position);
    AudioSource* source = instance->source();
    source->clip = Handle<AudioClip>(clip);
    // A pitch in the options replaces the variation's range altogether.
    source->pitch = options.pitch ? *options.pitch : Random::Presentation().Range(v.pitchMin, v.pitchMax);
    source->loop = v.loop;
    source->spatialBlend = placement == Placement::Flat ? 0.0f : 1.0f;
    source->minDistance = s->group.minDistance;
    source->maxDistance = s->group.maxDistance;
    source->rolloffMode = s->group.rolloffMode;
    if (SoundBus* bus = BusOf(lib, *s)) source->outputAudioMixerGroup = bus->outputGroup;
    // Sets the volume before the source starts: a variation at 0.5 played at a volumePercent of
    // 0.5 begins at 0.25.
    instance->Init(s->group.name, v.name, *source, target, v.volume * options.volumePercent);
    // A scheduled start takes precedence over a delay.
    if (options.scheduledStart)
        source->PlayScheduled(*options.scheduledStart);
    else if (options.delay > 0.0f)
        source->PlayDelayed(options.delay);
    else
        source->Play();
    // From here on the update moves, fades and finally gives back the instance.
    lib.instances.emplace_back(instance);
    return {instance->play()};
}

}  // namespace

void SoundInstance::Init(const std::string& group, const std::string& variation, AudioSource& source,
                         Transform* follow, float volume) {
    // Assigned, not moved in: a reused instance keeps its texts' room.
    group_ = group;
    variation_ = variation;
    source_ = Handle<AudioSource>(&source);
    follow_ = follow ? Handle<Transform>(follow) : Handle<Transform>();
    // Kept apart from the source's volume, which Tick rewrites as this value times the fade.
    // Negative volumes count as silence.
    baseVolume_ = std::max(0.0f, volume);
    source.volume = baseVolume_;
}

SoundPlayHandle SoundInstance::play() const {
    if (pool_ >= 0 && sceneObject().IsTemplate()) return {};
    return SoundPlayHandle(Handle<SoundInstance>(const_cast<SoundInstance*>(this)), play_);
}

SoundInstance* SoundPlayHandle::get() const {
    SoundInstance* instance = instance_.get();
    // A handle made for play 3 reads null once Give has raised the number to 4, even though the
    // same object may be sounding again.
    return instance && instance->play_ == play_ ? instance : nullptr;
}

bool SoundInstance::IsPlaying() const {
    return source_ && source_->isPlaying();
}

bool SoundInstance::IsLooping() const {
    return source_ && source_->loop;
}

// Stops just the source. The instance stays listed, and its handles stay good, until the next
// library update gives it back.
void SoundInstance::Stop() {
    if (source_) source_->Stop();
}

void SoundInstance::FadeOut(float seconds) {
    // A fade of no length would make Tick divide by zero, so it is a plain stop.
    if (seconds <= 0.0f) {
        Stop();
        return;
    }
    fadeStart_ = AudioDevice::dspTime();
    fadeEnd_ = fadeStart_ + seconds;
    // Starting from the current level, a second call during a fade continues without a jump.
    fadeFrom_ = fade_;
}

// Returns whether the instance still plays; false makes the caller give it back. When the followed
// target is gone, the sound stays at its last position.
bool SoundInstance::Tick(double dspTime) {
    if (follow_) transform().SetPosition(follow_->position());
    AudioSource* source = source_.get();
    if (source && fadeEnd_ >= fadeStart_ && dspTime >= fadeStart_) {
        // A two-second fade begun at 10 has k = 0.25 at 10.5, leaving 0.75 of the level it started
        // from.
        const double k = std::clamp((dspTime - fadeStart_) / (fadeEnd_ - fadeStart_), 0.0, 1.0);
        fade_ = fadeFrom_ * static_cast<float>(1.0 - k);
        // Stopping here makes this same tick return false, so a faded-out instance is given back
        // without waiting another frame.
        if (k >= 1.0) source->Stop();
    }
    if (source) source->volume = baseVolume_ * fade_;
    return source && source->isPlaying();
}

PlayResult SoundLibrary::Play(std::string_view group, const PlayOptions& options) {
    return Start(group, Placement::Flat, Vector3::zero(), nullptr, options);
}

PlayResult SoundLibrary::PlayAt(std::string_view group, const Vector3& position, const PlayOptions& options) {
    return Start(group, Placement::AtPoint, position, nullptr, options);
}

PlayResult SoundLibrary::PlayFollowing(std::string_view group, Transform& target,
                                       const PlayOptions& options) {
    return Start(group, Placement::Following, target.position(), &target, options);
}

bool SoundLibrary::HasGroup(std::string_view group) {
    return FindState(group) != nullptr;
}

const SoundGroup* SoundLibrary::FindGroup(std::string_view group) {
    GroupState* s = FindState(group);
    return s ? &s->group : nullptr;
}

// A peek: it does not advance the order, so the next play that names no variation takes this one.
// Null for an unknown or empty group.
const SoundVariation* SoundLibrary::NextVariation(std::string_view group) {
    GroupState* s = FindState(group);
    if (!s || s->group.variations.empty()) return nullptr;
    return &s->group.variations[static_cast<size_t>(PickVariation(*s, false))];
}

bool SoundLibrary::SetVariationPitch(std::string_view group, std::string_view variation, float pitch) {
    GroupState* s = FindState(group);
    if (!s) return false;
    for (auto& v : s->group.variations) {
        if (v.name == variation) {
            // Both ends get the value, so later plays no longer vary. Sounds already playing keep
            // their pitch.
            v.pitchMin = v.pitchMax = pitch;
            return true;
        }
    }
    return false;
}

std::vector<SoundInstance*> SoundLibrary::PlayingInstances(std::string_view group) {
    std::vector<SoundInstance*> out;
    for (const auto& h : Lib().instances)
        if (h && !h->IsDestroyed() && h->groupName() == group && h->IsPlaying()) out.push_back(h.get());
    return out;
}

void SoundLibrary::FadeOutGroup(std::string_view group, float seconds) {
    for (SoundInstance* i : PlayingInstances(group)) i->FadeOut(seconds);
}

void SoundLibrary::StopGroup(std::string_view group) {
    for (SoundInstance* i : PlayingInstances(group)) i->Stop();
}

AudioMixer* SoundLibrary::mixer() {
    Library& lib = Lib();
    // A mixer that is not found is looked for again at the next call, as a null handle is not
    // remembered as a failure.
    if (!lib.mixer) lib.mixer = Handle<AudioMixer>(Resources::TryLoad<AudioMixer>(DefaultMixer));
    return lib.mixer.get();
}

SoundBus* SoundLibrary::FindBus(std::string_view name) {
    if (name.empty()) return nullptr;
    EnsureLoaded();
    for (auto& bus : Lib().buses)
        if (bus->name == name) return bus.get();
    return nullptr;
}

void SoundLibrary::SetBusOutput(std::string_view name, AudioMixerGroup* group) {
    SoundBus* bus = FindBus(name);
    if (!bus) {
        Log::Warning(Format("AUDIO: there is no sound bus named '{0}'", name));
        return;
    }
    bus->outputGroup = Handle<AudioMixerGroup>(group);
    // Later plays read the bus when they start; those already running hold a copy of the output
    // and have to be changed one by one.
    for (const auto& h : Lib().instances) {
        if (!h || !h->source()) continue;
        GroupState* s = FindState(h->groupName());
        if (s && s->group.bus == name) h->source()->outputAudioMixerGroup = bus->outputGroup;
    }
}

// A name already in use gets the new output and no second bus is made. Unlike SetBusOutput, this
// leaves running instances on their old output.
SoundBus& SoundLibrary::AddBus(std::string name, AudioMixerGroup* group) {
    World::Require("AUDIO: SoundLibrary::AddBus needs a World");
    for (auto& bus : Lib().buses) {
        if (bus->name == name) {
            bus->outputGroup = Handle<AudioMixerGroup>(group);
            return *bus;
        }
    }
    Lib().buses.push_back(
        std::make_unique<SoundBus>(SoundBus{std::move(name), Handle<AudioMixerGroup>(group)}));
    return *Lib().buses.back();
}

bool SoundLibrary::AddGroup(SoundGroup group) {
    if (!World::Require("AUDIO: SoundLibrary::AddGroup needs a World")) return false;
    AudioSystem::EnsureInstalled();
    // The files are read first, so a group added from code cannot take a name that a file defines.
    EnsureLoaded();
    auto& groups = Lib().groups;
    if (group.name.empty() || groups.count(group.name)) {
        Log::Error(Format("AUDIO: a sound group needs a name of its own; '{0}' is refused", group.name));
        return false;
    }
    auto state = std::make_unique<GroupState>();
    state->clips.resize(group.variations.size());
    state->clipFailed.resize(group.variations.size(), false);
    // With five idle lists present, a group of three variations gets lists 5 to 7.
    state->firstPool = Lib().idle.size();
    Lib().idle.resize(Lib().idle.size() + group.variations.size());
    // Moved only after its variation count has been used for the lists above.
    state->group = std::move(group);
    // Forgets an earlier warning about this name, now that it exists.
    Lib().reportedUnknown.erase(state->group.name);
    // Copied out because `state` is given away in the same call that needs the key.
    const std::string name = state->group.name;
    groups.emplace(name, std::move(state));
    return true;
}

// Destroys playing and idle instances alike, then starts from an empty Library whose `loaded` is
// false, so the next lookup reads the group files again. Pointers obtained from FindGroup, FindBus
// or AddBus are invalid afterwards.
void SoundLibrary::Reset() {
    Library& lib = Lib();
    for (const auto& h : lib.instances)
        if (h) Object::Destroy(&h->sceneObject());
    for (const auto& idle : lib.idle)
        for (const auto& h : idle)
            if (h) Object::Destroy(&h->sceneObject());
    lib = Library{};
}

int SoundLibrary::IdleCount() {
    size_t count = 0;
    for (const auto& idle : Lib().idle)
        for (const auto& h : idle) count += h ? 1 : 0;
    return static_cast<int>(count);
}

namespace detail {

void UpdateSoundLibrary(double dspTime) {
    Library& lib = Lib();
    auto& instances = lib.instances;
    // A tick neither plays nor frees an instance, and giving one back calls no game code, so the
    // list is only compacted here.
    size_t kept = 0;
    // `kept` never passes `i`, so survivors move down over entries already read: if the second of
    // four has ended, the third and fourth move to places 1 and 2 and the list shrinks to three.
    for (size_t i = 0; i < instances.size(); ++i) {
        SoundInstance* instance = instances[i].get();
        if (!instance || instance->IsDestroyed()) continue;
        if (instance->Tick(dspTime))
            instances[kept++] = instances[i];
        else
            SoundPool::Give(lib, *instance);
    }
    instances.resize(kept);
}

}  // namespace detail

}  // namespace engine

GRAVIK_REFLECT(engine::SoundInstance, "SoundInstance") {
    // No fields are registered here: what an instance holds belongs to a single play and is set by
    // Init.
    type.Base<engine::Behaviour>();
}
