#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/base/Assert.h"
#include "engine/scene/HandlerIdentity.h"
#include "engine/scene/Object.h"

namespace engine {

// Identifies a free-function subscription for removal.
struct EventToken {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const EventToken&) const = default;
};

// A typed multicast event. Member handlers are identified by (object, member function), as a
// delegate would be, so `Remove(this, &T::OnX)` undoes `Add(this, &T::OnX)`. Dispatch walks a
// snapshot: a handler removed during dispatch and not yet called is skipped, one added during
// dispatch first runs on the next Invoke. A handler bound to an engine object that has been
// destroyed is dropped, never called.
template <typename... Args>
class Event {
public:
    Event() = default;
    // Subscriptions belong to the event object itself, not to copies of its owner.
    Event(const Event&) : Event() {}
    Event& operator=(const Event&) { return *this; }

    template <typename T>
    void Add(T* target, void (T::*method)(Args...)) {
        if (!GRAVIK_ASSERT(target && method,
                           "SCENE: Event::Add of a member handler needs an object and a method"))
            return;
        Slot slot = MakeSlot(target);
        slot.method = IdentifyMethod(method);
        slot.call = [target, method](Args... args) { (target->*method)(args...); };
        slots_.push_back(std::make_shared<Slot>(std::move(slot)));
    }

    // Removes the most recent subscription of this pair; nothing when there is none.
    template <typename T>
    void Remove(T* target, void (T::*method)(Args...)) {
        auto key = IdentifyMethod(method);
        // The owner's id keeps a freed object's leftover slot apart from a new object that the
        // allocator placed at the same address.
        const int32_t ownerId = MakeSlot(target).ownerId;
        for (auto it = slots_.rbegin(); it != slots_.rend(); ++it) {
            Slot& s = **it;
            if (!s.removed && s.target == static_cast<const void*>(target) && s.ownerId == ownerId &&
                s.method == key) {
                s.removed = true;
                slots_.erase(std::next(it).base());
                return;
            }
        }
    }

    EventToken Add(std::function<void(Args...)> handler) { return AddSlot(Slot{}, std::move(handler)); }

    // A free handler whose life is tied to an engine object: dropped once the object is destroyed.
    EventToken Add(const Object* owner, std::function<void(Args...)> handler) {
        return AddSlot(MakeSlot(owner), std::move(handler));
    }

    void Remove(EventToken token) {
        if (!token) return;
        for (auto it = slots_.begin(); it != slots_.end(); ++it) {
            if ((*it)->token == token.id) {
                (*it)->removed = true;
                slots_.erase(it);
                return;
            }
        }
    }

    void Invoke(Args... args) {
        if (slots_.empty()) return;
        auto snapshot = slots_;
        for (auto& slot : snapshot) {
            if (slot->removed) continue;
            if (!slot->Alive()) {
                Drop(slot.get());
                continue;
            }
            slot->call(args...);
        }
    }

    // Live subscriptions (handlers of destroyed objects are not counted).
    size_t Count() const {
        size_t n = 0;
        for (const auto& s : slots_)
            if (!s->removed && s->Alive()) ++n;
        return n;
    }
    bool Empty() const { return Count() == 0; }
    void Clear() {
        for (auto& s : slots_) s->removed = true;
        slots_.clear();
    }

private:
    struct Slot {
        uint64_t token = 0;
        const void* target = nullptr;
        MethodIdentity method{};
        int32_t ownerId = 0;  // engine object whose destruction ends the subscription, 0 for none
        bool removed = false;
        std::function<void(Args...)> call;

        bool Alive() const { return HandlerOwnerAlive(ownerId); }
    };

    template <typename T>
    static Slot MakeSlot(T* target) {
        Slot slot;
        slot.target = static_cast<const void*>(target);
        if constexpr (std::is_base_of_v<Object, std::remove_cv_t<T>>) {
            if (target) slot.ownerId = target->InstanceId();
        }
        return slot;
    }

    EventToken AddSlot(Slot slot, std::function<void(Args...)> handler) {
        if (!GRAVIK_ASSERT(handler, "SCENE: Event::Add of an empty handler")) return {};
        const uint64_t id = ++nextToken_;
        slot.token = id;
        slot.call = std::move(handler);
        slots_.push_back(std::make_shared<Slot>(std::move(slot)));
        return EventToken{id};
    }

    void Drop(Slot* dead) {
        dead->removed = true;
        for (auto it = slots_.begin(); it != slots_.end(); ++it) {
            if (it->get() == dead) {
                slots_.erase(it);
                return;
            }
        }
    }

    std::vector<std::shared_ptr<Slot>> slots_;
    uint64_t nextToken_ = 0;
};

}  // namespace engine
