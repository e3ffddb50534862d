/*
 * Turns trees of scene objects into JSON and back, and copies live trees object by object without
 * writing them out whole. New trees are built in the template store, with all their objects and
 * components made before any registered field is filled, so references may point anywhere in the
 * tree. Finished roots are then moved into a scene or under a parent, and that is the step that
 * activates them. While fields are written, read or copied, a thread-local context decides what
 * each object reference becomes. A bad value is logged with its path and skipped, but a file of
 * the wrong shape or with too many objects yields nothing.
 */
#include "engine/scene/SceneSerializer.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/reflect/FieldWalker.h"
#include "engine/reflect/MathCodecs.h"
#include "engine/reflect/ReferenceResolver.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

using json = nlohmann::json;

// Both start out empty and are tested before each use, so references of other kinds work with no
// asset loader installed.
struct AssetHooks {
    SceneSerializer::AssetEncodeFn encode;
    SceneSerializer::AssetDecodeFn decode;
};

// Built on first use, so installing hooks does not depend on the order of static initialisation.
// One pair serves the whole process, unlike the reference context below, which each thread has for
// itself.
AssetHooks& Hooks() {
    static AssetHooks hooks;
    return hooks;
}

// The context in force on this thread, or nullptr when references are treated as pointing outside
// any tree. The pointer is borrowed: whoever sets it keeps the context alive until another takes
// its place.
thread_local ReferenceContext* currentContext = nullptr;

// Puts a context in force for one block and brings back the previous one on every way out,
// exceptions included. Uses therefore nest like a stack: a decode begun while a copy is filling
// fields hands the copy's context back when it ends.
class ScopedContext {
public:
    explicit ScopedContext(ReferenceContext* context) : previous_(currentContext) {
        currentContext = context;
    }
    ~ScopedContext() { currentContext = previous_; }
    ScopedContext(const ScopedContext&) = delete;
    ScopedContext& operator=(const ScopedContext&) = delete;

private:
    ReferenceContext* previous_;
};

// The address of the most derived object, which is what the registry's accessors expect.
void* Self(Component* c) {
    // A dynamic_cast to void* gives the start of the complete object. With several bases this can
    // differ from the Component pointer, and passing `c` itself would then shift the address of
    // each field.
    return dynamic_cast<void*>(c);
}
const void* Self(const Component* c) {
    return dynamic_cast<const void*>(c);
}

// A reference to something outside the tree at hand: a text id when a string resolver is in
// force, an asset through the hook, otherwise the live object's instance id.
json EncodeOutside(const Object& object) {
    // The resolver is asked first, so its text ids win over assets and instance ids. If it
    // declines, the next form is tried.
    if (IStringReferenceResolver* resolver = CurrentStringReferenceResolver()) {
        std::string id;
        if (resolver->CanReference(&object, id)) return id;
    }
    if (const auto& encode = Hooks().encode) {
        json asset = encode(object);
        // A null from the hook means it does not know the object as an asset, so the instance id
        // below is used.
        if (!asset.is_null()) return asset;
    }
    // This form names an object that is alive now: decoding looks the id up among live objects, so
    // it resolves only while the object exists.
    return json{{"$instance", object.InstanceId()}};
}

// Reverses EncodeOutside by the shape of the JSON: text goes to the string resolver, a one-key
// object to the instance table or the asset hook. Text nobody answers, an unusable or dead id and
// an unknown shape are reported and give nullptr; what the asset hook returns is passed on as it
// is.
Object* DecodeOutside(const json& reference) {
    if (reference.is_string()) {
        IStringReferenceResolver* resolver = CurrentStringReferenceResolver();
        Object* found = nullptr;
        if (resolver && resolver->TryResolveReference(reference.get<std::string>(), found)) return found;
        detail::ReportReferenceError("nothing answers to the reference '" + reference.get<std::string>() +
                                     "'");
        return nullptr;
    }
    // Exactly one key is required, so an object with "$instance" beside another member is not
    // taken for a reference and ends in the error at the bottom.
    if (reference.is_object() && reference.size() == 1) {
        if (auto it = reference.find("$instance"); it != reference.end()) {
            // Instance ids are 32-bit; a wider number must not wrap round onto some live object.
            const bool inRange = it->is_number_unsigned()
                                     ? it->get<uint64_t>() <= uint64_t(std::numeric_limits<int32_t>::max())
                                     : it->is_number_integer() &&
                                           it->get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                                           it->get<int64_t>() <= std::numeric_limits<int32_t>::max();
            // JSON keeps signed and unsigned numbers apart, hence the two halves of the test.
            // Without it, 4294967297 would narrow to 1 and name whichever object has that id. Text
            // and fractions such as 1.5 fail both halves and are refused here as well.
            if (!inRange) {
                detail::ReportReferenceError("$instance needs a 32-bit integer id, found " +
                                             detail::JsonExcerpt(*it));
                return nullptr;
            }
            Object* found = Object::FindById(static_cast<int32_t>(it->get<int64_t>()));
            if (!found)
                detail::ReportReferenceError("no live object has instance id " + detail::JsonExcerpt(*it));
            return found;
        }
        if (reference.contains("$asset") || reference.contains("$guid")) {
            const auto& decode = Hooks().decode;
            if (!decode) {
                detail::ReportReferenceError("the asset reference " + detail::JsonExcerpt(reference) +
                                             " can't be read: no asset loader");
                return nullptr;
            }
            return decode(reference);
        }
    }
    detail::ReportReferenceError("expected an object reference, found " + detail::JsonExcerpt(reference));
    return nullptr;
}

// Writes a reference into the tree as {"$ref": id} and leaves the others to EncodeOutside. `ids`
// must be complete before the first field is written, because a field may refer to an object
// further on.
class EncodeContext : public ReferenceContext {
public:
    std::unordered_map<const Object*, int> ids;

    json EncodeReference(const Object& object) override {
        // The object's own entry is tried first, so a RectTransform, which has an id as a
        // component, is named by that id. A plain transform has none and falls through to the next
        // step.
        if (auto it = ids.find(&object); it != ids.end()) return json{{"$ref", it->second}};
        // A transform is named by its object's id.
        if (auto* t = dynamic_cast<const Transform*>(&object))
            if (auto it = ids.find(&t->sceneObject()); it != ids.end()) return json{{"$ref", it->second}};
        return EncodeOutside(object);
    }
    Object* DecodeReference(const json& reference) override { return DecodeOutside(reference); }
    void ReportError(const std::string& message) override { Log::Error(message); }
};

// Resolves "$ref" through the ids gathered while the file's objects were made and leaves other
// shapes to DecodeOutside. `path` holds the field being read, so an error raised deep inside a
// codec still says where it happened.
class DecodeContext : public ReferenceContext {
public:
    explicit DecodeContext(const std::string& source) : source_(source) {}

    // Keys are the file's own numbers and have nothing to do with instance ids. The pointers are
    // borrowed from the objects in the store.
    std::unordered_map<int64_t, Object*> ids;
    std::string path;

    json EncodeReference(const Object& object) override { return EncodeOutside(object); }
    Object* DecodeReference(const json& reference) override {
        if (reference.is_object() && reference.size() == 1) {
            if (auto it = reference.find("$ref"); it != reference.end()) {
                // Whole numbers of either sign pass this test, but 1.0 is stored as a float and is
                // refused.
                if (!it->is_number_integer()) {
                    ReportError("$ref needs an integer id, found " + detail::JsonExcerpt(*it));
                    return nullptr;
                }
                auto found = ids.find(it->get<int64_t>());
                if (found == ids.end()) {
                    ReportError("no object or component of this file has id " + detail::JsonExcerpt(*it));
                    return nullptr;
                }
                return found->second;
            }
        }
        return DecodeOutside(reference);
    }
    void ReportError(const std::string& message) override {
        Log::Error(Format("{0}: {1}: {2}", source_, path, message));
    }

private:
    // Kept by reference, so the name given to the constructor must outlive the context.
    const std::string& source_;
};

// Lists an object before its children, and the children in sibling order. Encode numbers the tree
// in this order, so the root gets id 1 and an unchanged tree gets the same ids each time.
void PreOrder(const SceneObject& o, std::vector<const SceneObject*>& out) {
    out.push_back(&o);
    const Transform& t = o.transform();
    for (int i = 0; i < t.childCount(); ++i) PreOrder(t.GetChild(i)->sceneObject(), out);
}

// The second cast is needed because a RectTransform is a Transform too. A plain transform is
// covered by the object's "transform" block and its id, so it gets no component entry; a rect
// transform is listed among the components.
bool IsPlainTransform(const Component* c) {
    return dynamic_cast<const Transform*>(c) && !dynamic_cast<const RectTransform*>(c);
}

// Recurses over the tree. `ids.at` throws for an object or component that has no number, so the
// whole tree must be numbered before this is called. Empty component and child lists are left out,
// which the reader takes as none.
json WriteObject(const SceneObject& o, EncodeContext& ctx) {
    json j;
    j["id"] = ctx.ids.at(&o);
    j["name"] = o.name();
    j["tag"] = o.tag();
    j["layer"] = o.layer();
    j["active"] = o.activeSelf();
    const Transform& t = o.transform();
    // These are local values, so the tree can be read back under another parent. Rotation is
    // written as Euler angles, whereas a direct copy hands over the local rotation itself.
    j["transform"] = {{"position", Codec<Vector3>::Encode(t.localPosition())},
                      {"rotation", Codec<Vector3>::Encode(t.localEulerAngles())},
                      {"scale", Codec<Vector3>::Encode(t.localScale())}};
    json components = json::array();
    for (Component* c : o.Components()) {
        if (IsPlainTransform(c)) continue;
        const TypeInfo* info = TypeRegistry::OfObject(*c);
        if (!info) {
            Log::Error(Format("Encoding '{0}': a component of an unregistered type is left out", o.name()),
                       &o);
            continue;
        }
        json cj{{"type", info->Name()}, {"id", ctx.ids.at(c)}};
        if (Behaviour* b = c->AsBehaviour()) cj["enabled"] = b->enabled();
        json fields;
        try {
            fields = info->Encode(Self(c));
        } catch (const std::exception& e) {
            Log::Error(Format("Encoding '{0}': the fields of {1} are left out: {2}", o.name(), info->Name(),
                              e.what()),
                       &o);
            // Only the fields are lost. The component is still written with its type and id, so a
            // "$ref" to it elsewhere in the tree can be resolved.
            fields = json::object();
        }
        fields.erase("enabled");  // written beside the type
        if (!fields.empty()) cj["fields"] = std::move(fields);
        components.push_back(std::move(cj));
    }
    if (!components.empty()) j["components"] = std::move(components);
    json children = json::array();
    for (int i = 0; i < t.childCount(); ++i)
        children.push_back(WriteObject(t.GetChild(i)->sceneObject(), ctx));
    if (!children.empty()) j["children"] = std::move(children);
    return j;
}

}  // namespace

// ---- the reference hooks Handle's codec calls ----

ReferenceContext* ReferenceContext::Current() {
    return currentContext;
}
// Affects the calling thread only and does not remember the old context. A caller that may be
// nested has to save Current() first and put it back, as ScopedContext does.
void ReferenceContext::SetCurrent(ReferenceContext* context) {
    currentContext = context;
}

namespace detail {

// Null is written here as JSON null, before a context is asked, which is why EncodeReference can
// take a reference rather than a pointer.
void EncodeObjectReference(const Object* object, json& out) {
    if (!object)
        out = nullptr;
    else
        out = currentContext ? currentContext->EncodeReference(*object) : EncodeOutside(*object);
}

// JSON null has no case of its own on this side: DecodeOutside would report it as no object
// reference. A caller that accepts null must test for it first.
Object* DecodeObjectReference(const json& reference) {
    return currentContext ? currentContext->DecodeReference(reference) : DecodeOutside(reference);
}

// Going through the context lets the line carry the source and field being worked on; with none in
// force, the bare message is logged.
void ReportReferenceError(const std::string& message) {
    if (currentContext)
        currentContext->ReportError(message);
    else
        Log::Error(message);
}

const SceneSerializer::AssetEncodeFn& AssetEncodeHook() {
    return Hooks().encode;
}
// Passes over the context in force, so a context can fall back on this from its own
// EncodeReference without calling itself again.
json EncodeOutsideReference(const Object& object) {
    return EncodeOutside(object);
}
Object* DecodeOutsideReference(const json& reference) {
    return DecodeOutside(reference);
}

const SceneSerializer::AssetDecodeFn& AssetDecodeHook() {
    return Hooks().decode;
}

}  // namespace detail

// ---- decoding ----

class SceneSerializer::Reader {
public:
    // `report_` keeps a reference to `context_`, so `context_` has to be declared before it below;
    // the member order decides this, not the order written here. `source` must outlive the reader.
    Reader(const std::string& source, Scene& store)
        : source_(source), store_(store), context_(source), report_(source, context_) {}

    // The first pass makes objects and components, sets their plain values and queues the fields;
    // the second fills the fields. A bad entry in the list is left out while its siblings are
    // still read.
    std::vector<SceneObject*> ReadFile(const json& file) {
        std::vector<SceneObject*> roots;
        if (!file.is_object()) {
            Error("", Format("expected an object with \"objects\", found {0}", detail::JsonTypeName(file)));
            return roots;
        }
        auto objects = file.find("objects");
        if (objects == file.end() || !objects->is_array()) {
            Error("", "expected \"objects\" to be a list");
            return roots;
        }
        // Counted before anything is made, so a file that is too large leaves no half-built trees
        // in the store.
        if (SceneSerializer::CountObjects(*objects) > SceneSerializer::kMaxObjects) {
            Error("", Format("holds more than {0} objects; nothing is loaded", SceneSerializer::kMaxObjects));
            return roots;
        }
        // Roots are depth 1, as in CountObjects, so the count and the reader stop at the same
        // level.
        for (size_t i = 0; i < objects->size(); ++i)
            if (SceneObject* o = ReadObject((*objects)[i], Format("objects[{0}]", i), nullptr, 1))
                roots.push_back(o);
        ReadFields();
        return roots;
    }

private:
    // Work put off to the second pass. The handle tells whether the component still exists by
    // then, while `fields` points into the caller's JSON, which must stay alive and unchanged
    // until ReadFile returns.
    struct PendingFields {
        Handle<Component> component;
        const json* fields;
        std::string path;
    };

    void Error(const std::string& path, const std::string& message) {
        Log::Error(path.empty() ? Format("{0}: {1}", source_, message)
                                : Format("{0}: {1}: {2}", source_, path, message));
    }
    // The text from Within already carries the path, so the other overload gets an empty one;
    // otherwise the path would be printed twice.
    void Error(const std::string& path, const DecodeError& e) { Error("", e.Within(path).what()); }

    // An id is optional: without one, nothing in the file can point here by "$ref". Objects and
    // components share one set of numbers.
    void RegisterId(const json& j, Object* object, const std::string& path) {
        auto id = j.find("id");
        if (id == j.end()) return;
        if (!id->is_number_integer()) {
            Error(path + ".id", Format("expected an integer, found {0}", detail::JsonTypeName(*id)));
            return;
        }
        // emplace leaves an existing entry alone, so when an id is repeated its first holder keeps
        // it and references go there.
        if (!context_.ids.emplace(id->get<int64_t>(), object).second)
            Error(path + ".id", Format("id {0} is used twice", detail::JsonExcerpt(*id)));
    }

    // True only when the key is present and decodes, so callers apply the value just then and
    // otherwise keep their default. A missing key is silent and a bad one is logged. After false,
    // `out` is not to be relied on.
    template <typename T>
    bool ReadValue(const json& j, const char* key, const std::string& path, T& out) {
        auto it = j.find(key);
        if (it == j.end()) return false;
        try {
            Codec<T>::Decode(*it, out);
            return true;
        } catch (const DecodeError& e) {
            Error(path + "." + key, e);
            return false;
        }
    }

    // Makes one object with its values, then its components, then its children, extending the path
    // on the way down. With nullptr the whole branch is left out, because children are read only
    // once their parent exists.
    SceneObject* ReadObject(const json& j, const std::string& path, Transform* parent, size_t depth) {
        if (depth > kMaxDepth) {
            // The reader and every walk over the hierarchy recurse; a file must not be able to
            // exhaust the stack. One line for the file, however many branches go that deep.
            if (!depthReported_)
                Error(path, Format("objects nested deeper than {0} levels are left out", kMaxDepth));
            depthReported_ = true;
            return nullptr;
        }
        if (!j.is_object()) {
            Error(path, Format("expected an object, found {0}", detail::JsonTypeName(j)));
            return nullptr;
        }
        auto name = j.find("name");
        if (name == j.end() || !name->is_string()) {
            Error(path, "an object needs a \"name\" text");
            return nullptr;
        }
        // From here on the object is in the tree and will be returned: later errors cost single
        // values, components or children, not the object.
        SceneObject* o = NewObject(name->get<std::string>(), parent);
        std::string tag;
        if (ReadValue(j, "tag", path, tag)) o->SetTag(std::move(tag));
        int layer = 0;
        if (ReadValue(j, "layer", path, layer)) {
            // SetLayer refuses such a value too, but cannot say which file and entry it came from.
            if (layer < 0 || layer > 31)
                Error(path + ".layer", Format("layer {0} is out of range 0 to 31", layer));
            else
                o->SetLayer(layer);
        }
        bool active = true;
        // Written straight to the flag, so nothing is activated here. It takes effect when the
        // tree is placed and RefreshActive runs.
        if (ReadValue(j, "active", path, active)) o->activeSelf_ = active;
        RegisterId(j, o, path);
        if (auto t = j.find("transform"); t != j.end())
            ReadTransform(*t, path + ".transform", o->transform());
        if (auto list = j.find("components"); list != j.end()) {
            if (!list->is_array()) {
                Error(path + ".components",
                      Format("expected a list, found {0}", detail::JsonTypeName(*list)));
            } else {
                for (size_t i = 0; i < list->size(); ++i)
                    ReadComponent((*list)[i], Format("{0}.components[{1}]", path, i), *o);
            }
        }
        if (auto list = j.find("children"); list != j.end()) {
            if (!list->is_array()) {
                Error(path + ".children", Format("expected a list, found {0}", detail::JsonTypeName(*list)));
            } else {
                for (size_t i = 0; i < list->size(); ++i)
                    ReadObject((*list)[i], Format("{0}.children[{1}]", path, i), &o->transform(), depth + 1);
            }
        }
        return o;
    }

    // Links both ends by hand: the child's `parent_` and the parent's `children_` must agree,
    // since some walks go down and others up. The hierarchy owns the new object from here on,
    // through its parent or as a root of the store.
    SceneObject* NewObject(std::string name, Transform* parent) {
        auto* o = new SceneObject(std::move(name), store_);
        if (parent) {
            o->transform_->parent_ = parent;
            parent->children_.push_back(o->transform_);
        } else {
            store_.roots_.push_back(o->transform_);
        }
        return o;
    }

    // Each key stands alone: one that is missing or bad leaves that part of the transform as it
    // was. `v` is used only after a successful read, so a failed key cannot pass on the value of
    // the one before it.
    void ReadTransform(const json& j, const std::string& path, Transform& t) {
        if (!j.is_object()) {
            Error(path, Format("expected an object, found {0}", detail::JsonTypeName(j)));
            return;
        }
        Vector3 v;
        if (ReadValue(j, "position", path, v)) t.SetLocalPosition(v);
        if (ReadValue(j, "rotation", path, v)) t.SetLocalEulerAngles(v);
        if (ReadValue(j, "scale", path, v)) t.SetLocalScale(v);
    }

    // Finds or makes the component and sets its id and enabled flag now. Its fields wait in
    // `pending_`, because they may refer to objects that have not been read yet.
    void ReadComponent(const json& j, const std::string& path, SceneObject& o) {
        if (!j.is_object()) {
            Error(path, Format("expected an object, found {0}", detail::JsonTypeName(j)));
            return;
        }
        auto typeName = j.find("type");
        if (typeName == j.end() || !typeName->is_string()) {
            Error(path, "a component needs a \"type\" text");
            return;
        }
        const std::string& name = typeName->get_ref<const std::string&>();
        const TypeInfo* type = TypeRegistry::Find(name);
        if (!type) {
            Error(path, Format("unknown component type '{0}'", name));
            return;
        }
        // Being registered is not enough: the type must be a component and also one the registry
        // can create.
        if (!type->IsA<Component>() || !type->CanCreate()) {
            Error(path, Format("'{0}' is not a component type that can be added", name));
            return;
        }
        Component* component = nullptr;
        if (type->IsA<Transform>()) {
            // The object's own transform, listed to give it an id or fields, or a rect transform
            // taking its place.
            Component* current = &o.transform();
            // Three cases: the same type reuses the transform that is there, a rect type replaces
            // a plain one, and the rest is refused. A plain Transform listed once the object has a
            // RectTransform falls in the last.
            if (TypeRegistry::OfObject(*current) == type)
                component = current;
            else if (type->IsA<RectTransform>() && IsPlainTransform(current)) {
                component = o.ReplaceTransform(type->Create<Component>());
                // An id given to the plain transform now names the one that took its place.
                for (auto& entry : context_.ids)
                    if (entry.second == current) entry.second = component;
            } else {
                Error(path, Format("'{0}' already has a transform of another kind", o.name()));
                return;
            }
        } else {
            component = o.Attach(type->Create<Component>());
        }
        if (!component) return;
        RegisterId(j, component, path);
        bool enabled = true;
        if (ReadValue(j, "enabled", path, enabled)) {
            // Written directly, like the active flag, so no callback runs while the fields are
            // still unread.
            if (Behaviour* b = component->AsBehaviour()) b->enabled_ = enabled;
        }
        if (auto fields = j.find("fields"); fields != j.end()) {
            if (!fields->is_object())
                Error(path + ".fields",
                      Format("expected an object, found {0}", detail::JsonTypeName(*fields)));
            else
                pending_.push_back({component, &*fields, path + ".fields"});
        }
    }

    // Second pass: every object and component exists, so references may point anywhere.
    void ReadFields() {
        ScopedContext scope(&context_);
        for (const PendingFields& p : pending_) {
            // Resolved just before use, because a component queued in the first pass may be gone
            // by now; it is then passed over.
            Component* c = p.component.get();
            if (!c) continue;
            const TypeInfo* type = TypeRegistry::OfObject(*c);
            // The qualifier is needed: without it the name finds this member function, which takes
            // no arguments and hides the free one.
            engine::ReadFields(*type, Self(c), *p.fields, p.path, report_);
        }
    }

public:
    // Public because CountObjects has to stop at the same level. Objects at level 256 are read and
    // their children are not.
    static constexpr size_t kMaxDepth = 256;

private:
    // The field walk's report for this file; it names the field being read to reference errors.
    class Report : public FieldReport {
    public:
        Report(const std::string& source, DecodeContext& context) : FieldReport(source), context_(context) {}
        void EnterField(const std::string& path) override { context_.path = path; }

    private:
        DecodeContext& context_;
    };

    const std::string& source_;
    Scene& store_;
    DecodeContext context_;
    Report report_;
    // Not cleared after use, so a Reader serves one ReadFile: a second call would fill the first
    // file's fields again.
    std::vector<PendingFields> pending_;
    bool depthReported_ = false;
};

// Works from a list of its own instead of recursing, since it runs on input whose depth has not
// been checked. The result tells how far a file is from the limit; above kMaxObjects it means just
// "too many".
size_t SceneSerializer::CountObjects(const json& roots) {
    size_t count = 0;
    if (!roots.is_array()) return count;
    // Objects past the reader's depth limit are never made, so they do not count.
    std::vector<std::pair<const json*, size_t>> lists{{&roots, 1}};
    // The limit is tested between lists and not inside one, so the count can pass it by up to the
    // length of a list.
    while (!lists.empty() && count <= kMaxObjects) {
        // Copied out before the entry is popped, and before push_back below can move the vector's
        // storage.
        const auto [list, depth] = lists.back();
        lists.pop_back();
        for (const json& o : *list) {
            ++count;
            // Entries that are not objects have been counted already, so the total may be higher
            // than what the reader will make, but not lower.
            if (!o.is_object() || depth >= Reader::kMaxDepth) continue;
            if (auto children = o.find("children"); children != o.end() && children->is_array())
                lists.push_back({&*children, depth + 1});
        }
    }
    return count;
}

// Replaces both hooks together; passing empty ones turns asset references off again.
void SceneSerializer::SetAssetReferenceHook(AssetEncodeFn encode, AssetDecodeFn decode) {
    Hooks() = {std::move(encode), std::move(decode)};
}

// Numbers the whole tree before writing, so a field can refer to something that comes later. A
// root with one script and one child gives the root 1, the script 2 and the child 3. Plain
// transforms get no number, as references to them use their object's id.
json SceneSerializer::Encode(const SceneObject& root) {
    EncodeContext ctx;
    std::vector<const SceneObject*> objects;
    PreOrder(root, objects);
    int next = 1;
    for (const SceneObject* o : objects) {
        ctx.ids.emplace(o, next++);
        for (Component* c : o->Components())
            if (!IsPlainTransform(c)) ctx.ids.emplace(c, next++);
    }
    ScopedContext scope(&ctx);
    return json{{"objects", json::array({WriteObject(root, ctx)})}};
}

// The first step of each decode: the roots come back still in the template store, filled but not
// awake, and stay there until they are moved. Without a World the list is empty.
std::vector<SceneObject*> SceneSerializer::DecodeStaged(const json& file, const std::string& sourceName) {
    World* world = World::Require("SCENE: reading a scene or template needs a World");
    if (!world) return {};
    Reader reader(sourceName, world->templateStore());
    return reader.ReadFile(file);
}

// The order matters. The root leaves its old list before it enters the new one, then the whole
// tree learns its scene, and RefreshActive comes last because it can run callbacks, which must
// find the tree in its new place.
void SceneSerializer::MoveToScene(SceneObject& root, Scene& scene) {
    root.RemoveFromParentOrScene();
    scene.roots_.push_back(root.transform_);
    root.SetSceneRecursive(scene);
    root.RefreshActive();
}

std::vector<SceneObject*> SceneSerializer::Decode(const json& file, Scene& scene,
                                                  const std::string& sourceName) {
    std::vector<SceneObject*> roots = DecodeStaged(file, sourceName);
    // The roots are in the store already, and templates are not woken.
    if (scene.IsTemplateStore()) return roots;
    // A scene that was suspended before the call stays so, and activation is left to whoever
    // suspended it.
    const bool live = !scene.suspended_;
    // Holds activation back while the roots go in, so that they wake together afterwards and
    // callbacks of the first root already find the last one in the scene.
    scene.suspended_ = true;
    for (SceneObject* root : roots) MoveToScene(*root, scene);
    if (live) {
        scene.suspended_ = false;
        std::vector<Transform*> trees;
        for (SceneObject* root : roots) trees.push_back(&root->transform());
        World::Current()->ActivateTrees(trees);
    }
    return roots;
}

// Places and activates the roots one after another, so callbacks of the first can run before the
// second has been moved. The overload for a scene moves them all in first.
std::vector<SceneObject*> SceneSerializer::Decode(const json& file, Transform* parent,
                                                  const std::string& sourceName) {
    if (parent && parent->sceneObject().IsDestroyed()) {
        Log::Error(Format("{0}: the parent '{1}' is being destroyed; the objects go to the active scene",
                          sourceName, parent->sceneObject().name()));
        parent = nullptr;
    }
    std::vector<SceneObject*> roots = DecodeStaged(file, sourceName);
    std::vector<Handle<SceneObject>> handles(roots.begin(), roots.end());
    for (const auto& h : handles) {
        SceneObject* root = h.get();
        if (!root) continue;  // an earlier root's callbacks destroyed it
        if (parent)
            root->transform().SetParent(parent, false);
        else
            MoveToScene(*root, World::Current()->activeScene());
    }
    return roots;
}

// The root stays in the store, neither moved nor activated, which is what makes it a template.
// From a file with three roots the first is kept and the other two are destroyed.
SceneObject* SceneSerializer::DecodeTemplate(const json& file, const std::string& sourceName) {
    std::vector<SceneObject*> roots = DecodeStaged(file, sourceName);
    if (roots.empty()) return nullptr;
    if (roots.size() > 1) {
        Log::Error(Format("{0}: a template holds one root object; the {1} after '{2}' are dropped",
                          sourceName, roots.size() - 1, roots.front()->name()));
        for (size_t i = 1; i < roots.size(); ++i) Object::DestroyImmediate(roots[i]);
    }
    return roots.front();
}

// Meant for a tree as Encode writes it, with one root; further roots are destroyed without a log
// line, unlike in DecodeTemplate.
SceneObject* SceneSerializer::DecodeCopy(const json& tree, Transform* parent,
                                         const std::function<void(SceneObject&)>& place,
                                         const std::string& sourceName) {
    std::vector<SceneObject*> roots = DecodeStaged(tree, sourceName);
    if (roots.empty()) return nullptr;
    for (size_t i = 1; i < roots.size(); ++i) Object::DestroyImmediate(roots[i]);
    return PlaceCopy(*roots.front(), parent, place, sourceName);
}

// The last step of both copying routes, from JSON and from a live object. Until this point the
// copy is asleep in the template store.
SceneObject* SceneSerializer::PlaceCopy(SceneObject& root, Transform* parent,
                                        const std::function<void(SceneObject&)>& place,
                                        const std::string& sourceName) {
    if (parent && parent->sceneObject().IsDestroyed()) {
        Log::Error(Format("{0}: the parent '{1}' is being destroyed; the copy goes to the active scene",
                          sourceName, parent->sceneObject().name()));
        parent = nullptr;
    }
    // Runs before the copy is linked or activated, so the position it sets is in place by the time
    // Awake runs, and is taken as local to the parent.
    if (place) place(root);
    if (parent) {
        // Placement is already relative to the parent.
        root.RemoveFromParentOrScene();
        root.transform_->parent_ = parent;
        parent->children_.push_back(root.transform_);
        // Under a parent that is itself a template, both sides are in the store already and the
        // walk over the copy is saved.
        if (parent->sceneObject().scene_ != root.scene_)
            root.SetSceneRecursive(*parent->sceneObject().scene_);
        root.RefreshActive();
    } else {
        MoveToScene(root, World::Current()->activeScene());
    }
    return &root;
}

// ---- copying ----

namespace {

// Originals to copies of one copy, indexed by the original's slot in the object table: constant
// time, with no hashing and no allocation per object. An entry counts only for the copy whose
// stamp it carries; an original keeps its slot while it is being copied.
class CopyMap {
public:
    // Uses the thread's shared table unless a copy further up the stack holds it; the choice must
    // be made before `busy` is set below. Each map takes a new stamp, so entries left by earlier
    // copies no longer match and nothing has to be cleared. Stamps start at 1, so the 0 of a fresh
    // entry matches no copy.
    CopyMap() : table_(Shared().busy ? own_ : Shared().table), stamp_(++Shared().stamps) {
        nested_ = std::exchange(Shared().busy, true);
        if (table_.size() < detail::objectSlots.size()) table_.resize(detail::objectSlots.size());
    }
    // Restores the earlier value instead of clearing it: when an inner copy ends, the outer one is
    // still using the shared table.
    ~CopyMap() { Shared().busy = nested_; }
    CopyMap(const CopyMap&) = delete;
    CopyMap& operator=(const CopyMap&) = delete;

    // The index is not checked. The constructor sized the table for the slots there were at that
    // moment, so an original must exist before the map is made.
    void Add(const Object& original, Object& copy) { table_[original.Slot()] = {stamp_, &copy}; }
    // An object that is not part of the copied tree comes back unchanged, so references out of the
    // tree keep their target. The slot is checked because an object made after the map can lie
    // past the table's end.
    Object* Find(const Object& original) const {
        const uint32_t slot = original.Slot();
        if (slot < table_.size() && table_[slot].stamp == stamp_) return table_[slot].copy;
        return const_cast<Object*>(&original);
    }

private:
    struct Entry {
        uint64_t stamp = 0;
        Object* copy = nullptr;
    };
    struct State {
        std::vector<Entry> table;
        uint64_t stamps = 0;
        bool busy = false;
    };
    static State& Shared() {
        thread_local State state;
        return state;
    }

    std::vector<Entry> own_;  // for a copy made while another is in progress
    std::vector<Entry>& table_;
    uint64_t stamp_;
    bool nested_ = false;
};

// The map of the copy in progress, for the handles that copy themselves (detail::CopyReference).
thread_local const CopyMap* currentCopies = nullptr;

// The objects of a live tree, counted up to just past `limit`.
size_t CountLiveObjects(const SceneObject& root, size_t limit) {
    // Each call is given what is left of the limit, so the walk stops at one past it. With limit 2
    // and a root with five leaves, it counts root, first and second leaf, and returns 3. The loop
    // condition keeps `count` within the limit, so the subtraction cannot wrap.
    size_t count = 1;
    const Transform& t = root.transform();
    for (int i = 0; i < t.childCount() && count <= limit; ++i)
        count += CountLiveObjects(t.GetChild(i)->sceneObject(), limit - count);
    return count;
}

// A serialized field that copies on its own (the enabled flag is copied beside the type).
bool CopiesAsField(const FieldInfo& f) {
    // A field needs a copy function or both halves of a codec; without either it is passed over
    // and the copy keeps its own value.
    return f.serialized && (f.copy || (f.encode && f.decode)) && f.name != "enabled";
}

}  // namespace

// Makes the copy in the template store: every object and component first, then the fields, each
// through its registered copy (references into the tree remapped through the map of originals to
// copies), so a reference may point anywhere in the tree.
class SceneSerializer::Copier final : public ReferenceContext {
public:
    Copier(const std::string& source, Scene& store) : Copier(&source, nullptr, store) {}
    // Named as a copy of `original`, the name built only for a log line.
    Copier(const SceneObject& original, Scene& store) : Copier(nullptr, &original, store) {}
    // clear() drops the pairs but keeps the list's memory for the next copy. `busy` goes back to
    // what it was, as an outer copy may still be using the shared list.
    ~Copier() {
        components_.clear();
        Scratch().busy = nested_;
    }
    Copier(const Copier&) = delete;
    Copier& operator=(const Copier&) = delete;

    // Copies in two passes like the reader: objects and components first, then fields. The root is
    // returned asleep in the store, or nullptr when the tree is too large, in which case nothing
    // has been made.
    SceneObject* Run(const SceneObject& original) {
        if (CountLiveObjects(original, kMaxObjects) > kMaxObjects) {
            Log::Error(Format("{0}: holds more than {1} objects; nothing is copied", Source(), kMaxObjects));
            return nullptr;
        }
        SceneObject* root = CopyObject(original, nullptr);
        ScopedContext scope(this);
        // Two routes need the map: handles that copy themselves look in `currentCopies`, while
        // values copied through a codec reach this object as the reference context. The old map is
        // put back for a copy already under way.
        auto previous = std::exchange(currentCopies, &copies_);
        for (const Made& m : components_) CopyFields(m);
        currentCopies = previous;
        return root;
    }

    // Pairs the two trees' objects and components; false when they differ in shape. Components
    // the copy gained after the original's own are left out.
    bool Match(const SceneObject& from, SceneObject& to) {
        // Walks both trees in step and records the pairs without changing a value, so a mismatch
        // found deep down leaves the copy as it was. Extra components in the copy are allowed;
        // missing ones or a different number of children are not.
        if (from.components_.size() > to.components_.size()) return false;
        const Transform& ft = from.transform();
        Transform& tt = to.transform();
        if (ft.childCount() != tt.childCount()) return false;
        copies_.Add(from, to);
        for (size_t i = 0; i < from.components_.size(); ++i) {
            const Component* c = from.components_[i].get();
            Component* made = to.components_[i].get();
            // The exact types must be equal, because one TypeInfo is then used to address the
            // fields of both.
            if (!c || !made || typeid(*c) != typeid(*made)) return false;
            copies_.Add(*c, *made);
            // Paired so that references to it are remapped, but it has no fields to copy here.
            // RefillStates sets the placement.
            if (i == 0 && IsPlainTransform(c)) continue;
            const TypeInfo* type = TypeRegistry::OfObject(*c);
            if (!type) return false;
            components_.push_back({c, made, type});
        }
        for (int i = 0; i < ft.childCount(); ++i)
            if (!Match(ft.GetChild(i)->sceneObject(), tt.GetChild(i)->sceneObject())) return false;
        return true;
    }

    // Matches, then the fields; the states that calls set go last, children before their parents'
    // enabled flags so that what wakes sees its fields in place.
    bool Refill(const SceneObject& original, SceneObject& copy) {
        if (!Match(original, copy)) return false;
        {
            // The block ends before RefillStates, whose setters may run callbacks: a decode or
            // encode started from one of those must not go through this copy's context.
            ScopedContext scope(this);
            auto previous = std::exchange(currentCopies, &copies_);
            for (const Made& m : components_) CopyFields(m);
            currentCopies = previous;
        }
        RefillStates(original, copy, true);
        return true;
    }

    // Goes through the setters where CopyObject writes the flags directly, because the copy may be
    // live and has to react to the change.
    void RefillStates(const SceneObject& from, SceneObject& to, bool root) {
        to.SetName(from.name());
        to.SetTag(from.tag());
        to.SetLayer(from.layer());
        const Transform& ft = from.transform();
        Transform& tt = to.transform();
        // The root's placement and active flag are left to the caller, so a refilled copy stays
        // where it is.
        if (!root) {
            tt.SetLocalPosition(ft.localPosition());
            tt.SetLocalRotation(ft.localRotation());
            tt.SetLocalScale(ft.localScale());
            to.SetActive(from.activeSelf());
        }
        // Relies on Match: the same index holds the same type on both sides, so a behaviour here
        // has a behaviour as its partner.
        for (size_t i = 0; i < from.components_.size(); ++i)
            if (const Behaviour* b = from.components_[i]->AsBehaviour())
                to.components_[i]->AsBehaviour()->SetEnabled(b->enabled());
        for (int i = 0; i < ft.childCount(); ++i)
            RefillStates(ft.GetChild(i)->sceneObject(), tt.GetChild(i)->sceneObject(), false);
    }

    // For values that copy through their codec: a reference is the original's address, read
    // back within the same copy.
    json EncodeReference(const Object& object) override { return reinterpret_cast<uintptr_t>(&object); }
    // The number is an address that EncodeReference wrote a moment earlier within the same field
    // copy, so the object is still there; numbers from elsewhere must not reach this. A null
    // reference was encoded as JSON null and comes back as nullptr.
    Object* DecodeReference(const json& reference) override {
        if (!reference.is_number_unsigned()) return nullptr;
        return copies_.Find(*reinterpret_cast<const Object*>(reference.get<uintptr_t>()));
    }
    // `field_` is set only while CopyFields is handling a field; otherwise the middle part of the
    // line is empty.
    void ReportError(const std::string& message) override {
        const std::string field = type_ && field_ ? type_->Name() + "." + field_->name : std::string();
        Log::Error(Format("{0}: {1}: {2}", Source(), field, message));
    }

private:
    Copier(const std::string* source, const SceneObject* copyOf, Scene& store)
        : source_(source),
          copyOf_(copyOf),
          store_(store),
          components_(Scratch().busy ? own_ : Scratch().made) {
        // Set after `components_` has picked its list, so this copier holds the shared one if it
        // was free and a copy started inside it uses its own.
        nested_ = std::exchange(Scratch().busy, true);
    }
    std::string Source() const { return source_ ? *source_ : CopySourceName(*copyOf_); }

    struct Made {
        const Component* from;
        Component* to;
        const TypeInfo* type;
    };

    // Makes the object, its components and its subtree, and lists the pairs whose fields Run will
    // copy once everything exists.
    SceneObject* CopyObject(const SceneObject& from, Transform* parent) {
        auto* o = new SceneObject(from.name(), store_);
        if (parent) {
            o->transform_->parent_ = parent;
            parent->children_.push_back(o->transform_);
        } else {
            store_.roots_.push_back(o->transform_);
        }
        o->SetTag(from.tag());
        o->SetLayer(from.layer());
        o->activeSelf_ = from.activeSelf();
        copies_.Add(from, *o);
        bool attached = false;
        for (size_t i = 0; i < from.components_.size(); ++i) {
            Component* c = from.components_[i].get();
            // Only the first component is a transform.
            if (i == 0 && IsPlainTransform(c)) {
                // Nothing is made for it, but a reference to the original's transform must turn
                // into one to the copy's.
                copies_.Add(*c, o->transform());
                continue;
            }
            const TypeInfo* type = TypeRegistry::OfObject(*c);
            if (!type || !type->CanCreate()) {
                Log::Error(
                    Format("Copying '{0}': a component of an unregistered type is left out", from.name()),
                    &from);
                continue;
            }
            Component* made;
            if (i == 0) {
                // The constructor has already given the object a plain transform, so another kind,
                // such as a RectTransform, has to take its place instead of being added.
                made = o->ReplaceTransform(type->Create<Component>());
            } else {
                made = o->AppendToTemplate(type->Create<Component>());
                attached = true;
            }
            if (!made) continue;
            copies_.Add(*c, *made);
            if (const Behaviour* b = c->AsBehaviour()) made->AsBehaviour()->enabled_ = b->enabled();
            components_.push_back({c, made, type});
        }
        // One call for all the components appended above. It updates the layout and the pointers
        // GetComponent answers from; without it, lookups on the copy would miss them.
        if (attached) o->ComponentsChanged();
        const Transform& t = from.transform();
        // Fetched only now, because ReplaceTransform may have changed which transform the object
        // has, and the children are linked to this one.
        Transform& placed = o->transform();
        placed.SetLocalPosition(t.localPosition());
        placed.SetLocalRotation(t.localRotation());
        placed.SetLocalScale(t.localScale());
        for (int i = 0; i < t.childCount(); ++i) CopyObject(t.GetChild(i)->sceneObject(), &placed);
        return o;
    }

    // Uses a field's own copy function where there is one, and otherwise encodes the value to JSON
    // and decodes it into the target. An exception is logged and costs that field alone.
    void CopyFields(const Made& m) {
        const TypeInfo& type = *m.type;
        const void* source = Self(m.from);
        void* target = Self(m.to);
        // Fields come bases first, so each owner's pointers are found once per object.
        const TypeInfo* owner = nullptr;
        const void* fromOwner = nullptr;
        void* toOwner = nullptr;
        type_ = &type;
        for (const FieldInfo* f : type.AllFields()) {
            if (!CopiesAsField(*f)) continue;
            // A field's functions take the address of the part of the object that declares it,
            // which need not be where the object starts, so both sides are converted whenever the
            // owner changes.
            if (f->owner != owner) {
                owner = f->owner;
                fromOwner = type.Upcast(source, *owner);
                toOwner = type.Upcast(target, *owner);
            }
            field_ = f;
            try {
                if (f->copy)
                    f->copy(fromOwner, toOwner);
                else
                    f->decode(toOwner, f->encode(fromOwner));
            } catch (const std::exception& e) {
                ReportError(e.what());
            }
        }
        field_ = nullptr;
    }

    // The pairs of one copy, kept between copies so that a pooled object's refill allocates none;
    // a copy made while another is in progress lists its own.
    struct MadeScratch {
        std::vector<Made> made;
        bool busy = false;
    };
    static MadeScratch& Scratch() {
        thread_local MadeScratch scratch;
        return scratch;
    }

    // One of these two is set and the other is null; Source() picks whichever is there.
    const std::string* source_;
    const SceneObject* copyOf_;
    Scene& store_;
    CopyMap copies_;
    std::vector<Made> own_;
    std::vector<Made>& components_;
    bool nested_ = false;
    const TypeInfo* type_ = nullptr;  // the type and field being copied, for error lines
    const FieldInfo* field_ = nullptr;
};

namespace detail {
// With no copy in progress the object itself is returned, so copying a handle in ordinary code
// keeps its target.
Object* CopyReference(const Object& object) {
    return currentCopies ? currentCopies->Find(object) : const_cast<Object*>(&object);
}
}  // namespace detail

// Makes no new objects: it brings an existing copy back in line with the original. False means
// there is no World or the trees differ in shape, and the copy's values are then untouched.
bool SceneSerializer::Refill(const SceneObject& original, SceneObject& copy) {
    World* world = World::Require("SCENE: Refill needs a World");
    if (!world) return false;
    Copier copier(original, world->templateStore());
    return copier.Refill(original, copy);
}

std::string SceneSerializer::CopySourceName(const SceneObject& original) {
    return "copy of '" + original.name() + "'";
}

// The copier lives until PlaceCopy has returned, so a copy started by a callback during placement
// counts as nested and works in tables of its own.
SceneObject* SceneSerializer::Copy(const SceneObject& original, Transform* parent,
                                   const std::function<void(SceneObject&)>& place,
                                   const std::string& sourceName) {
    World* world = World::Require("SCENE: Instantiate needs a World");
    if (!world) return nullptr;
    Copier copier(sourceName, world->templateStore());
    SceneObject* root = copier.Run(original);
    return root ? PlaceCopy(*root, parent, place, sourceName) : nullptr;
}

}  // namespace engine
