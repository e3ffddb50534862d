/*
 * Gives every object an id and a table slot, and splits destruction into two steps: Request marks
 * the object, FreeObject frees it. Destroy marks it and queues it on the current World;
 * DestroyImmediate does both steps at once unless the world holds frees. The registry and slot
 * table are shared by all objects, and nothing here locks them.
 */
#include "engine/scene/Object.h"

#include <unordered_map>

#include "engine/scene/World.h"

namespace engine {
namespace {

struct Registry {
    int32_t nextId = 1;
    std::vector<uint32_t> freeSlots;
    std::unordered_map<int32_t, uint32_t> slotOfId;
};

Registry& GetRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

Object::Object() : Object(std::string()) {}

Object::Object(std::string name) : name_(std::move(name)) {
    Registry& r = GetRegistry();
    id_ = r.nextId++;
    if (!r.freeSlots.empty()) {
        // Slots are reused but ids are not, so a handle to the slot's former object fails the id
        // comparison in LookupObject.
        slot_ = r.freeSlots.back();
        r.freeSlots.pop_back();
    } else {
        detail::ReserveNoOwnerSlot();
        slot_ = static_cast<uint32_t>(detail::objectSlots.size());
        detail::objectSlots.emplace_back();
    }
    detail::objectSlots[slot_] = {this, id_};
    r.slotOfId.emplace(id_, slot_);
}

Object::~Object() {
    Registry& r = GetRegistry();
    detail::objectSlots[slot_] = {};
    r.freeSlots.push_back(slot_);
    r.slotOfId.erase(id_);
}

Object* Object::FindById(int32_t id) {
    Registry& r = GetRegistry();
    auto it = r.slotOfId.find(id);
    return it == r.slotOfId.end() ? nullptr : detail::LookupObject(id, it->second);
}

void Object::Free() {
    delete this;
}

void Object::Request(Object* object) {
    if (object->destroyed_) return;
    // Both flags are set before the hook runs, so a Destroy of the same object from inside it
    // returns early.
    object->destroyed_ = true;
    detail::objectSlots[object->slot_].destroyed = true;
    object->OnDestroyRequested();
}

void Object::FreeObject(Object* object) {
    // Callbacks run by Free can lead back here; the flag keeps the object from being freed twice.
    if (object->freeing_) return;
    object->freeing_ = true;
    object->Free();
}

void Object::Destroy(Object* object, float delay) {
    if (!object || object->destroyed_) return;
    World* world = World::Current();
    if (!world) {
        // Without a frame loop there is no phase end to wait for.
        DestroyImmediate(object);
        return;
    }
    if (delay > 0.0f) {
        // This path returns before CanDestroy and Request, so the object is not marked here.
        world->DestroyLater(object, delay);
        return;
    }
    if (!object->CanDestroy()) return;
    Request(object);
    world->QueueDestroy(object);
}

void Object::DestroyImmediate(Object* object) {
    // Tests freeing_ rather than destroyed_, so an object that Destroy has only marked can still
    // be freed now.
    if (!object || object->freeing_) return;
    if (!object->CanDestroy()) return;
    World* world = World::Current();
    if (world && world->HoldsFrees()) {
        // Freeing now could pull an object out from under a destruction or a callback already
        // on the stack: the flush that is running, or the hold when it closes, frees it.
        Request(object);
        if (world->freeing_ > 0)
            world->QueueDestroy(object);
        else
            world->held_.emplace_back(object);
        return;
    }
    Request(object);
    FreeObject(object);
}

}  // namespace engine
