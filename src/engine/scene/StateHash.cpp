/*
 * Writes the state of a World as one ordered stream of values and turns that stream into either a
 * 64-bit hash or JSON text. Walker visits the clock, random generator, scenes and registered
 * sources, and calls a StateWriter for each value; HashWriter digests the calls and JsonWriter
 * builds a tree from them, so both outputs cover the same walk. While it runs, Walker is also the
 * writer's reference namer and turns object references into places in the hierarchy. Sources live
 * in a process-wide list kept sorted by name.
 */
#include "engine/scene/StateHash.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <sstream>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/base/Random.h"
#include "engine/reflect/MathCodecs.h"
#include "engine/reflect/StateWriter.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SceneSerializer.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

// A function-local static is built on first use, so AddSource also works when called from the
// initialiser of another global.
std::vector<std::pair<std::string, StateHash::Source>>& Sources() {
    static std::vector<std::pair<std::string, StateHash::Source>> sources;
    return sources;
}

// A streaming 64-bit digest of tagged words; every value carries its kind, and texts their
// length, so no two different streams feed the same words.
class HashWriter final : public StateWriter {
public:
    // Works on a copy of h_, so taking the digest does not disturb the stream. The shifts and
    // multiplications spread late input bits over the whole result.
    uint64_t Digest() const {
        uint64_t h = h_;
        h ^= h >> 30;
        h *= 0xbf58476d1ce4e5b9ull;
        h ^= h >> 27;
        h *= 0x94d049bb133111ebull;
        return h ^ (h >> 31);
    }

    void BeginObject() override { Mix(1); }
    void Key(std::string_view key) override { Bytes(2, key); }
    void EndObject() override { Mix(3); }
    void BeginList() override { Mix(4); }
    void EndList() override { Mix(5); }
    void Null() override { Mix(6); }
    void Bool(bool value) override { Mix(value ? 7 : 8); }
    // Int and UInt carry different tags, so Int(5) and UInt(5) hash differently.
    void Int(int64_t value) override {
        Mix(9);
        Mix(static_cast<uint64_t>(value));
    }
    void UInt(uint64_t value) override {
        Mix(10);
        Mix(value);
    }
    void Float(float value) override {
        Mix(11);
        // Every NaN is folded into one bit pattern, because NaN payloads and signs can vary
        // without meaning. Other values hash by their exact bits, so 0.0 and -0.0 differ.
        Mix(std::isnan(value) ? 0x7fc00000u : std::bit_cast<uint32_t>(value));
    }
    void Double(double value) override {
        Mix(12);
        Mix(std::isnan(value) ? 0x7ff8000000000000ull : std::bit_cast<uint64_t>(value));
    }
    void Text(std::string_view value) override { Bytes(13, value); }

private:
    // Each word is folded into the running h_, and the rotation carries high bits down for the
    // next multiplication. The result depends on the order of the words, not just on their set.
    void Mix(uint64_t word) {
        word *= 0x9e3779b97f4a7c15ull;
        word ^= word >> 32;
        h_ = (h_ ^ word) * 0xd6e8feb86659fd93ull;
        h_ = std::rotl(h_, 23);
    }
    void Bytes(uint64_t tag, std::string_view bytes) {
        // The tag sits in the top byte and the length below it, so the key "ab" and the text "ab"
        // start with different words.
        Mix(tag << 56 | bytes.size());
        size_t i = 0;
        for (; i + 8 <= bytes.size(); i += 8) {
            uint64_t word;
            std::memcpy(&word, bytes.data() + i, 8);
            Mix(word);
        }
        if (i < bytes.size()) {
            // The last 1 to 7 bytes are padded with zeros. The length mixed in first keeps "a"
            // apart from "a" followed by a zero byte. A text of 11 bytes feeds three words:
            // header, 8 bytes, 3 bytes.
            uint64_t word = 0;
            std::memcpy(&word, bytes.data() + i, bytes.size() - i);
            Mix(word);
        }
    }

    uint64_t h_ = 0x243f6a8885a308d3ull;
};

// Builds the dump. Keys stay in the order written, which is the walk's.
class JsonWriter final : public StateWriter {
public:
    using Json = nlohmann::ordered_json;
    Json root;

    // The stack points into the tree itself. An outer container grows only after its inner ones
    // are closed, so no pointer on the stack is left dangling when its storage moves.
    void BeginObject() override { stack_.push_back(&Put(Json::object())); }
    void Key(std::string_view key) override { key_.assign(key); }
    void EndObject() override { stack_.pop_back(); }
    void BeginList() override { stack_.push_back(&Put(Json::array())); }
    void EndList() override { stack_.pop_back(); }
    void Null() override { Put(nullptr); }
    void Bool(bool value) override { Put(value); }
    void Int(int64_t value) override { Put(value); }
    void UInt(uint64_t value) override { Put(value); }
    void Float(float value) override {
        // JSON has no numerals for NaN or the infinities, so they are written as texts and stay
        // distinguishable.
        if (!std::isfinite(value)) {
            Put(NonFinite(value));
            return;
        }
        // The shortest text that gives the float back, so 0.1f reads "0.1", not its double.
        char text[32];
        const auto end = std::to_chars(text, text + sizeof text, value).ptr;
        // Widening 0.1f directly would print 0.10000000149011612; reading the short text as a
        // double gives 0.1.
        double widened = 0.0;
        std::from_chars(text, end, widened);
        Put(widened);
    }
    void Double(double value) override {
        if (!std::isfinite(value))
            Put(NonFinite(value));
        else
            Put(value);
    }
    void Text(std::string_view value) override { Put(std::string(value)); }

private:
    static const char* NonFinite(double value) {
        return std::isnan(value) ? "NaN" : value > 0 ? "Infinity" : "-Infinity";
    }
    // Places a value where the stream stands: as the root, at the end of the open list, or under
    // the last key. The returned reference is to the stored value, which BeginObject and BeginList
    // need for the stack.
    Json& Put(Json value) {
        if (stack_.empty()) {
            root = std::move(value);
            return root;
        }
        Json& top = *stack_.back();
        if (top.is_array()) {
            top.push_back(std::move(value));
            return top.back();
        }
        // key_ holds one key only, so Key must come directly before its value. A repeated key
        // overwrites the earlier value in its old position.
        Json& slot = top[key_];
        slot = std::move(value);
        return slot;
    }

    std::vector<Json*> stack_;  // the open objects and lists, innermost last
    std::string key_;
};

// The address of the most derived object, which is what the registry's accessors expect.
const void* Self(const Component* c) {
    return dynamic_cast<const void*>(c);
}

// WriteObject already writes position, rotation and scale, so such a component would add nothing.
// A RectTransform has fields of its own and stays in the component list.
bool IsPlainTransform(const Component* c) {
    return dynamic_cast<const Transform*>(c) && !dynamic_cast<const RectTransform*>(c);
}

std::string TypeNameOf(const Object& object) {
    const TypeInfo* info = TypeRegistry::OfObject(object);
    return info ? info->Name() : std::string("(unregistered)");
}

class Walker final : public StateReferenceNamer {
public:
    // scenes_ sets the order of the walk and is also what Walked tests against, so an object in a
    // scene that is not loaded counts as outside.
    Walker(World& world, StateWriter& out) : world_(world), out_(out) {
        for (const auto& scene : world.loadedScenes())
            if (scene->isLoaded()) scenes_.push_back(scene.get());
        scenes_.push_back(&world.persistentScene());
    }

    void Run() {
        out_.SetReferenceNamer(this);
        out_.BeginObject();
        WriteClock();
        out_.Key("random");
        out_.Text(RandomState());
        out_.Key("scenes");
        out_.BeginList();
        for (Scene* scene : scenes_) WriteScene(*scene);
        out_.EndList();
        out_.Key("sources");
        out_.BeginObject();
        // A source should write exactly one value, since JsonWriter files a value under the last
        // key it was given.
        for (const auto& [name, write] : Sources()) {
            out_.Key(name);
            write(out_);
        }
        out_.EndObject();
        out_.EndObject();
        // The Walker is a temporary in StateHash::Walk, and the writer outlives it, so the pointer
        // must not stay behind.
        out_.SetReferenceNamer(nullptr);
    }

    void WriteReference(const Object& object, StateWriter& out) override {
        // Names are kept for the length of one walk, because building a place searches the sibling
        // list at every level. Name does not touch references_, so the iterator stays valid.
        auto [it, added] = references_.try_emplace(&object);
        if (added) it->second = Name(object);
        out.Json(it->second);
    }

private:
    void WriteClock() {
        const WorldClock& clock = world_.clock();
        out_.Key("frame");
        out_.Int(clock.frameCount);
        out_.Key("time");
        out_.Double(clock.time);
        out_.Key("unscaledTime");
        out_.Double(clock.unscaledTime);
        out_.Key("fixedTime");
        out_.Double(clock.fixedTime);
        out_.Key("timeScale");
        out_.Float(clock.timeScale);
    }

    // The whole generator state, digested: the dump shows a short text, not 624 numbers.
    static std::string RandomState() {
        std::ostringstream text;
        text << Random::Shared().Engine();
        HashWriter digest;
        digest.Text(text.str());
        return StateHash::Hex(digest.Digest());
    }

    void WriteScene(Scene& scene) {
        out_.BeginObject();
        out_.Key("name");
        out_.Text(scene.name());
        out_.Key("objects");
        out_.BeginList();
        path_ = scene.name();
        const auto roots = scene.GetRootObjects();
        for (size_t i = 0; i < roots.size(); ++i) WriteObject(*roots[i], i);
        out_.EndList();
        out_.EndObject();
    }

    void WriteObject(const SceneObject& o, size_t index) {
        // Skips the whole subtree, as the children are reached only through this call.
        if (o.IsDestroyed()) return;
        // path_ is one shared buffer: the place is appended here and cut off again at the end. "S"
        // grows to "S/Crate[0]", a child sees "S/Crate[0]/Lid[1]", and the next root starts from
        // "S" again.
        const size_t parentLength = path_.size();
        AppendPlace(path_, o, index);
        out_.BeginObject();
        out_.Key("path");
        out_.Text(path_);
        out_.Key("tag");
        out_.Text(o.tag());
        out_.Key("layer");
        out_.Int(o.layer());
        out_.Key("active");
        out_.Bool(o.activeSelf());
        const Transform& t = o.transform();
        out_.Key("position");
        StateOf<Vector3>::Write(out_, t.localPosition());
        out_.Key("rotation");
        StateOf<Quaternion>::Write(out_, t.localRotation());
        out_.Key("scale");
        StateOf<Vector3>::Write(out_, t.localScale());
        out_.Key("components");
        out_.BeginList();
        for (const Component* c : o.Components()) {
            if (c->IsDestroyed() || IsPlainTransform(c)) continue;
            out_.BeginObject();
            const TypeInfo* info = TypeRegistry::OfObject(*c);
            out_.Key("type");
            out_.Text(info ? info->Name() : "(unregistered)");
            // An unregistered type has no field list to write, so only the placeholder type name
            // shows.
            if (info) {
                out_.Key("fields");
                info->WriteState(Self(c), out_);
            }
            out_.EndObject();
        }
        out_.EndList();
        out_.EndObject();
        // The children follow after EndObject, so the list is flat, with each parent before its
        // children. The index counts destroyed children too, which keeps it equal to
        // GetSiblingIndex and so to the names Place builds.
        for (int i = 0; i < t.childCount(); ++i)
            WriteObject(t.GetChild(i)->sceneObject(), static_cast<size_t>(i));
        path_.resize(parentLength);
    }

    static void AppendPlace(std::string& path, const SceneObject& o, size_t index) {
        path += '/';
        path += o.name();
        path += '[';
        // 24 characters hold any 64-bit index, which has at most 20 digits.
        char digits[24];
        path.append(digits, std::to_chars(digits, digits + sizeof digits, index).ptr);
        path += ']';
    }

    bool Walked(const SceneObject& o) const {
        const Scene* scene = o.scene();
        return scene && std::find(scenes_.begin(), scenes_.end(), scene) != scenes_.end();
    }

    // "Scene/Root[0]/Child[2]", the way the walk names the object.
    std::string Place(const SceneObject& o) const {
        // The chain is collected from the object up to its root and then read backwards. The
        // caller must have checked Walked, since the scene is used without a null test.
        std::vector<const SceneObject*> chain;
        for (const Transform* t = &o.transform(); t; t = t->parent()) chain.push_back(&t->sceneObject());
        std::string path = o.scene()->name();
        for (auto it = chain.rbegin(); it != chain.rend(); ++it)
            AppendPlace(path, **it, static_cast<size_t>((*it)->transform().GetSiblingIndex()));
        return path;
    }

    nlohmann::json Name(const Object& object) const {
        if (const auto* o = dynamic_cast<const SceneObject*>(&object); o && Walked(*o)) return Place(*o);
        if (const auto* c = dynamic_cast<const Component*>(&object); c && Walked(c->sceneObject())) {
            // A transform is named by its object, as in scene files.
            if (dynamic_cast<const Transform*>(c)) return Place(c->sceneObject());
            const auto all = c->sceneObject().Components();
            // The index counts all of Components(), including those the walk skips. With
            // {Transform, A, B}, B is named #2 although the dump lists it as components[1].
            const auto at = std::find(all.begin(), all.end(), c) - all.begin();
            return Place(c->sceneObject()) + "#" + std::to_string(at) + ":" + TypeNameOf(*c);
        }
        // Assets by their path; anything else by what it is, never by its instance id.
        nlohmann::json outside = detail::EncodeOutsideReference(object);
        // An instance id can differ between two runs of the same game, so this form is replaced by
        // type and name. Two outside objects that share both get the same text.
        if (outside.is_object() && outside.contains("$instance"))
            return {{"$outside", TypeNameOf(object)}, {"name", object.name()}};
        return outside;
    }

    World& world_;
    StateWriter& out_;
    std::vector<Scene*> scenes_;
    std::string path_;
    // Looked up by address, never walked, so the address order does not show.
    std::unordered_map<const Object*, nlohmann::json> references_;
};

}  // namespace

void StateHash::AddSource(std::string name, Source write) {
    auto& sources = Sources();
    // Inserting at the lower bound keeps the list sorted, so the order in which sources register
    // does not affect the hash.
    auto it = std::lower_bound(sources.begin(), sources.end(), name,
                               [](const auto& entry, const std::string& n) { return entry.first < n; });
    if (it != sources.end() && it->first == name)
        it->second = std::move(write);
    else
        sources.insert(it, {std::move(name), std::move(write)});
}

void StateHash::Walk(World& world, StateWriter& out) {
    Walker(world, out).Run();
}

uint64_t StateHash::Compute(World& world) {
    HashWriter hash;
    Walk(world, hash);
    return hash.Digest();
}

std::string StateHash::Dump(World& world) {
    JsonWriter json;
    Walk(world, json);
    return json.root.dump(1) + "\n";
}

std::string StateHash::Hex(uint64_t hash) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text(16, '0');
    // Fills from the last digit to the first, taking the low four bits each time. Leading zeros
    // stay: 0x1f gives "000000000000001f".
    for (int i = 15; i >= 0; --i, hash >>= 4) text[static_cast<size_t>(i)] = kDigits[hash & 15];
    return text;
}

}  // namespace engine
