#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class World;

// The root of everything the engine tracks by identity: scene objects, components and assets.
// Every live object has a unique instance id (never 0, never reused) and a slot in a process-wide
// table, which is what lets a Handle tell a live object from a freed one in constant time.
class Object {
public:
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    int32_t InstanceId() const { return id_; }
    // A component's name is its scene object's.
    virtual const std::string& name() const { return name_; }
    virtual void SetName(std::string name) { name_ = std::move(name); }
    // True from the moment destruction is requested; the object is freed later (see Destroy).
    bool IsDestroyed() const { return destroyed_; }

    // Kept for the game code that sets it; the engine gives it no meaning.
    int hideFlags = 0;

    // Deferred destruction: callbacks stop at once and the object is freed at the end of the
    // current frame phase, or once `delay` seconds of game time have passed. Null is ignored.
    static void Destroy(Object* object, float delay = 0.0f);
    // Runs the destruction callbacks and frees the object now; inside a FreeHold (the pointer
    // and widget callbacks run in one), destroys it now and frees it when the hold closes.
    static void DestroyImmediate(Object* object);
    // The live object with this id, or nullptr once it has been freed.
    static Object* FindById(int32_t id);

    // Slot and id: what a Handle stores (engine use).
    uint32_t Slot() const { return slot_; }

protected:
    Object();
    explicit Object(std::string name);

    // False (with a log line) for objects that must not be destroyed on their own.
    virtual bool CanDestroy() const { return true; }
    // Called once when destruction is requested, before any deferral: stop callbacks here.
    virtual void OnDestroyRequested() {}
    // Runs the destruction callbacks and frees the object. The default deletes it; objects owned
    // by someone else (components, scene objects, cached assets) detach from the owner instead.
    virtual void Free();

    // Marks the object destroyed (once) and runs OnDestroyRequested.
    static void Request(Object* object);
    // Frees the object unless it is already being freed.
    static void FreeObject(Object* object);

private:
    friend class World;

    int32_t id_;
    uint32_t slot_;
    std::string name_;
    bool destroyed_ = false;
    bool freeing_ = false;
};

namespace detail {
struct ObjectSlot {
    Object* object = nullptr;
    int32_t id = 0;
    // Object::IsDestroyed beside the id, so a liveness check reads this entry and not the object.
    bool destroyed = false;
};
// The process-wide table behind handles; all access is on the main thread. Its first entry is
// taken by no object: handlers without an owner point there, so a liveness check needs no test
// of its own for them.
inline std::vector<ObjectSlot> objectSlots;
inline void ReserveNoOwnerSlot() {
    if (objectSlots.empty()) [[unlikely]]
        objectSlots.emplace_back();
}

inline Object* LookupObject(int32_t id, uint32_t slot) {
    if (id == 0 || slot >= objectSlots.size()) return nullptr;
    const ObjectSlot& s = objectSlots[slot];
    return s.id == id ? s.object : nullptr;
}
}  // namespace detail

}  // namespace engine
