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
//
// Handlers sit in one list in subscription order. Dispatch walks the entries present when it
// began; removal during dispatch only marks an entry, and the list is compacted once the
// outermost dispatch ends, so Invoke copies and allocates nothing.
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
        Push(std::move(slot));
    }

    // Removes the most recent subscription of this pair; nothing when there is none.
    template <typename T>
    void Remove(T* target, void (T::*method)(Args...)) {
        const auto key = IdentifyMethod(method);
        // The owner's id keeps a freed object's leftover entry apart from a new object that the
        // allocator placed at the same address.
        const Slot probe = MakeSlot(target);
        for (size_t i = slots_.size(); i-- > 0;) {
            Slot& s = *slots_[i];
            if (!s.removed && s.target == probe.target && s.ownerId == probe.ownerId && s.method == key) {
                Retire(i);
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
        for (size_t i = 0; i < slots_.size(); ++i) {
            if (!slots_[i]->removed && slots_[i]->token == token.id) {
                Retire(i);
                return;
            }
        }
    }

    void Invoke(Args... args) {
        const size_t count = slots_.size();
        if (count == 0) return;
        ++dispatching_;
        // Entries are boxed, so one added by a handler (which may grow the list) leaves the
        // running one in place.
        for (size_t i = 0; i < count; ++i) {
            Slot& slot = *slots_[i];
            if (slot.removed) continue;
            if (!slot.Alive()) {
                Retire(i);
                continue;
            }
            slot.call(args...);
        }
        if (--dispatching_ == 0 && retired_ > 0) Compact();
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
        if (dispatching_ == 0) {
            slots_.clear();
            return;
        }
        for (size_t i = 0; i < slots_.size(); ++i)
            if (!slots_[i]->removed) Retire(i);
    }

private:
    struct Slot {
        uint64_t token = 0;
        const void* target = nullptr;
        MethodIdentity method{};
        int32_t ownerId = 0;  // engine object whose destruction ends the subscription, 0 for none
        uint32_t ownerSlot = 0;
        bool removed = false;
        std::function<void(Args...)> call;

        bool Alive() const {
            if (ownerId == 0) return true;
            const Object* owner = detail::LookupObject(ownerId, ownerSlot);
            return owner && !owner->IsDestroyed();
        }
    };

    template <typename T>
    static Slot MakeSlot(T* target) {
        Slot slot;
        slot.target = static_cast<const void*>(target);
        if constexpr (std::is_base_of_v<Object, std::remove_cv_t<T>>) {
            if (target) {
                slot.ownerId = target->InstanceId();
                slot.ownerSlot = target->Slot();
            }
        }
        return slot;
    }

    EventToken AddSlot(Slot slot, std::function<void(Args...)> handler) {
        if (!GRAVIK_ASSERT(handler, "SCENE: Event::Add of an empty handler")) return {};
        const uint64_t id = ++nextToken_;
        slot.token = id;
        slot.call = std::move(handler);
        Push(std::move(slot));
        return EventToken{id};
    }

    void Push(Slot slot) { slots_.push_back(std::make_unique<Slot>(std::move(slot))); }

    // Takes the entry out now, or marks it while a dispatch may still be walking the list.
    void Retire(size_t index) {
        if (dispatching_ == 0) {
            slots_.erase(slots_.begin() + static_cast<std::ptrdiff_t>(index));
            return;
        }
        slots_[index]->removed = true;
        ++retired_;
    }

    void Compact() {
        std::erase_if(slots_, [](const std::unique_ptr<Slot>& s) { return s->removed; });
        retired_ = 0;
    }

    std::vector<std::unique_ptr<Slot>> slots_;
    uint64_t nextToken_ = 0;
    int dispatching_ = 0;
    size_t retired_ = 0;
};

}  // namespace engine
