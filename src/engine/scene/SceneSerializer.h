#pragma once
#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Object;
class Scene;
class SceneObject;
class Transform;

// Object trees as JSON, the one format of scene files, template files and copies:
//
//   {"objects":[{"id":1,"name":"Level","tag":"Untagged","layer":0,"active":true,
//     "transform":{"position":[0,0,0],"rotation":[0,0,0],"scale":[1,1,1]},
//     "components":[{"type":"Spawner","id":2,"enabled":true,"fields":{"Target":{"$ref":5}}}],
//     "children":[...]}]}
//
// Every key but "name" is optional. "id" is unique within the file and lets fields name an
// object or component of the same file ({"$ref": id}; an object's id also names its
// transform). Assets are {"$asset": "path"} or {"$guid": "..."} through the asset hook; live
// objects outside the tree being copied are {"$instance": instanceId}.
//
// Decoding creates every object and component first, then reads the fields (so references may
// point forward), then runs the lifecycle. A malformed part is reported in one log line naming
// the source and the place ("Scenes/Level1.json: objects[0].components[2]: unknown component
// type 'Spwaner'") and the rest is read as far as it can be.
class SceneSerializer {
public:
    // A file or copy with more objects than this, children included, is refused whole with one
    // log line: far past any level, and short of what would exhaust memory.
    static constexpr size_t kMaxObjects = 100000;
    // The objects in a list of roots and their children, counted up to just past kMaxObjects.
    static size_t CountObjects(const nlohmann::json& roots);

    // Encodes an asset as a reference (null when it is not an asset); decodes one (nullptr when
    // unknown, having logged why). Installed by the content module; process-wide.
    using AssetEncodeFn = std::function<nlohmann::json(const Object& object)>;
    using AssetDecodeFn = std::function<Object*(const nlohmann::json& reference)>;
    static void SetAssetReferenceHook(AssetEncodeFn encode, AssetDecodeFn decode);

    // One object tree, the object as the only root.
    static nlohmann::json Encode(const SceneObject& root);

    // The roots of the file, appended to the scene's roots. Into a scene that is being loaded
    // the lifecycle waits for the load; into a live scene it runs as for a load: every Awake,
    // then every OnEnable.
    static std::vector<SceneObject*> Decode(const nlohmann::json& file, Scene& scene,
                                            const std::string& sourceName);
    // The roots of the file, appended under the parent (or to the active scene when it is null),
    // each woken as a created object: Awake then OnEnable per component, parents first.
    static std::vector<SceneObject*> Decode(const nlohmann::json& file, Transform* parent,
                                            const std::string& sourceName);
    // The file's root as a template: kept outside every scene, never receiving callbacks.
    // nullptr when the file has no readable object; extra roots are reported and dropped.
    static SceneObject* DecodeTemplate(const nlohmann::json& file, const std::string& sourceName);

    // Decodes a one-root tree into the template store, lets `place` set the root's placement
    // relative to where it will go, then moves it under the parent (or into the active scene),
    // which wakes it. nullptr when the tree held no readable object (engine use: Instantiate).
    static SceneObject* DecodeCopy(const nlohmann::json& tree, Transform* parent,
                                   const std::function<void(SceneObject& root)>& place,
                                   const std::string& sourceName);
    // The same for a live tree, copied object to object without JSON: what Encode then DecodeCopy
    // would give (the same fields, references inside the tree remapped to the copy, the others
    // kept), made directly (engine use: Instantiate).
    static SceneObject* Copy(const SceneObject& original, Transform* parent,
                             const std::function<void(SceneObject& root)>& place,
                             const std::string& sourceName);

    // Gives a live copy of `original` (an Instantiate of it, with the same objects and
    // component types in the same places) the original's field values, names, tags, layers,
    // children's placements and active and enabled states again, references inside the tree
    // remapped to the copy: what a fresh Instantiate would hold, in the objects that exist.
    // The root's own placement and active state are left to the caller, and no callback of a
    // lifecycle runs but those that activating or enabling a part triggers. false, changing
    // nothing, when the two trees differ in shape; components the copy gained after the
    // original's own (stamps its parts added as they woke) are left as they are (engine use:
    // pools of copies). Its log lines name the copy as CopySourceName does, built only for a line.
    static bool Refill(const SceneObject& original, SceneObject& copy);
    // How the log lines of a copy of `original` name their source: "copy of 'Name'".
    static std::string CopySourceName(const SceneObject& original);

    // Moves a root, with its tree, to the end of another scene's roots, running the callbacks its
    // change of activity brings. In the template store it sleeps and no scene walk (finds, the
    // state hash) sees it (engine use: pools that keep what is idle out of play).
    static void MoveToScene(SceneObject& root, Scene& scene);

private:
    class Reader;
    class Copier;
    // Puts a staged copy under the parent (or into the active scene), which wakes it.
    static SceneObject* PlaceCopy(SceneObject& root, Transform* parent,
                                  const std::function<void(SceneObject& root)>& place,
                                  const std::string& sourceName);
    // Decodes into the template store; what the public calls then place.
    static std::vector<SceneObject*> DecodeStaged(const nlohmann::json& file, const std::string& sourceName);
};

namespace detail {
// The installed asset hook (either may be empty).
const SceneSerializer::AssetEncodeFn& AssetEncodeHook();
const SceneSerializer::AssetDecodeFn& AssetDecodeHook();
// A reference to something outside the tree being read or written: a text id, an asset, a live
// object. Errors go to the reference context in force.
nlohmann::json EncodeOutsideReference(const Object& object);
Object* DecodeOutsideReference(const nlohmann::json& reference);
}  // namespace detail

}  // namespace engine
