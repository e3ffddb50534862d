#pragma once
#include <cstdint>
#include <cstring>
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
// outermost dispatch ends, so Invoke copies and allocates nothing. A member handler is called
// through its method pointer directly, not through a std::function.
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
        slot.call = &CallMember<T>;
        slots_.push_back(std::move(slot));
    }

    // Removes the most recent subscription of this pair; nothing when there is none.
    template <typename T>
    void Remove(T* target, void (T::*method)(Args...)) {
        const auto key = IdentifyMethod(method);
        // The owner's id keeps a freed object's leftover entry apart from a new object that the
        // allocator placed at the same address.
        const Slot probe = MakeSlot(target);
        for (size_t i = slots_.size(); i-- > 0;) {
            const Slot& s = slots_[i];
            if (!s.removed && s.target == probe.target && s.ownerId == probe.ownerId && s.method == key) {
                Retire(i);
                return;
            }
        }
    }

    EventToken Add(std::function<void(Args...)> handler) {
        return AddSlot(MakeSlot<const Object>(nullptr), std::move(handler));
    }

    // A free handler whose life is tied to an engine object: dropped once the object is destroyed.
    EventToken Add(const Object* owner, std::function<void(Args...)> handler) {
        return AddSlot(MakeSlot(owner), std::move(handler));
    }

    void Remove(EventToken token) {
        if (!token) return;
        for (size_t i = 0; i < slots_.size(); ++i) {
            if (!slots_[i].removed && slots_[i].token == token.id) {
                Retire(i);
                return;
            }
        }
    }

    void Invoke(Args... args) {
        const size_t count = slots_.size();
        if (count == 0) return;
        ++dispatching_;
        for (size_t i = 0; i < count; ++i) {
            const Slot& slot = slots_[i];
            // A removed entry reads as dead too, so one test of the owner's entry serves both.
            if (!slot.Alive()) [[unlikely]] {
                if (!slot.removed) Retire(i);
                continue;
            }
            // The call takes copies of the entry's fields: a handler that adds one may move the
            // list, and a free handler's function is boxed so that it stays where it runs.
            slot.call(slot.target, slot.method, slot.handler.get(), args...);
        }
        if (--dispatching_ == 0 && retired_ > 0) Compact();
    }

    // Live subscriptions (handlers of destroyed objects are not counted).
    size_t Count() const {
        size_t n = 0;
        for (const auto& s : slots_)
            if (!s.removed && s.Alive()) ++n;
        return n;
    }
    bool Empty() const { return Count() == 0; }
    void Clear() {
        if (dispatching_ == 0) {
            slots_.clear();
            return;
        }
        for (size_t i = 0; i < slots_.size(); ++i)
            if (!slots_[i].removed) Retire(i);
    }

private:
    using Handler = std::function<void(Args...)>;
    // A member handler calls straight through its method; a free one through its function.
    using Call = void (*)(const void* target, MethodIdentity method, Handler* handler, Args... args);

    template <typename T>
    static void CallMember(const void* target, MethodIdentity method, Handler*, Args... args) {
        void (T::*member)(Args...);
        std::memcpy(&member, method.data(), sizeof(member));
        (static_cast<T*>(const_cast<void*>(target))->*member)(args...);
    }
    static void CallHandler(const void*, MethodIdentity, Handler* handler, Args... args) {
        (*handler)(args...);
    }

    struct Slot {
        Call call = nullptr;
        const void* target = nullptr;
        MethodIdentity method{};
        // The engine object whose destruction ends the subscription and its entry in the object
        // table; with no owner, the table's first entry, which no object takes (id 0, never
        // destroyed). A removed entry's id becomes kRemovedId, which matches no entry.
        int32_t ownerId = 0;
        uint32_t ownerSlot = 0;
        uint64_t token = 0;
        std::unique_ptr<Handler> handler;  // free handlers only
        bool removed = false;

        bool Alive() const {
            // The entry came from a live object (or is the first), and the table never shrinks.
            const detail::ObjectSlot& s = detail::objectSlots[ownerSlot];
            return (s.id == ownerId) & !s.destroyed;
        }
    };
    static constexpr int32_t kRemovedId = -1;

    template <typename T>
    static Slot MakeSlot(T* target) {
        detail::ReserveNoOwnerSlot();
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
        slot.call = &CallHandler;
        slot.handler = std::make_unique<Handler>(std::move(handler));
        slots_.push_back(std::move(slot));
        return EventToken{id};
    }

    // Takes the entry out now, or marks it while a dispatch may still be walking the list.
    void Retire(size_t index) {
        if (dispatching_ == 0) {
            slots_.erase(slots_.begin() + static_cast<std::ptrdiff_t>(index));
            return;
        }
        slots_[index].removed = true;
        slots_[index].ownerId = kRemovedId;
        ++retired_;
    }

    void Compact() {
        std::erase_if(slots_, [](const Slot& s) { return s.removed; });
        retired_ = 0;
    }

    std::vector<Slot> slots_;
    uint64_t nextToken_ = 0;
    int dispatching_ = 0;
    size_t retired_ = 0;
};

}  // namespace engine
