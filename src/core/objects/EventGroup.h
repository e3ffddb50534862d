#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/scene/HandlerIdentity.h"
#include "engine/scene/Object.h"

namespace Gravik {

// Identifies a free-function subscription of an EventGroup.
struct EventGroupToken {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const EventGroupToken&) const = default;
};

// One hub with a channel per key: Invoke(key, ...) calls only that key's handlers.
// EventGroup<Key> passes nothing; EventGroup<Key, Param> passes one argument.
//
// Member handlers are identified by (object, member function), so a subscription made anew for the
// same pair equals the earlier one and can remove it. A key's list may hold a handler more than
// once. Invoke walks a snapshot: changes made by handlers apply from the next Invoke on (a handler
// removed by an earlier one is still called in this one). A member handler of an engine object
// that has been destroyed is dropped, never called.
template <typename Key, typename... Param>
class EventGroup {
    static_assert(sizeof...(Param) <= 1, "an event group passes at most one argument");

public:
    using Handler = std::function<void(Param...)>;

    template <typename T>
    void Subscribe(const Key& key, T* target, void (T::*method)(Param...)) {
        Entry entry;
        entry.target = static_cast<const void*>(target);
        entry.method = engine::IdentifyMethod(method);
        entry.call = [target, method](Param... args) { (target->*method)(args...); };
        entry.ownerId = OwnerIdOf(target);
        map_[key].push_back(std::move(entry));
    }

    template <typename T>
    void Unsubscribe(const Key& key, T* target, void (T::*method)(Param...)) {
        // The owner's id as well as the address: a freed subscriber's entry may still be listed,
        // and a new object can be placed at its address.
        const int32_t ownerId = OwnerIdOf(target);
        RemoveFirst(key, [&](const Entry& e) {
            return e.token == 0 && e.target == static_cast<const void*>(target) && e.ownerId == ownerId &&
                   e.method == engine::IdentifyMethod(method);
        });
    }

    EventGroupToken Subscribe(const Key& key, Handler handler) {
        Entry entry;
        entry.token = ++nextToken_;
        entry.call = std::move(handler);
        map_[key].push_back(std::move(entry));
        return EventGroupToken{nextToken_};
    }

    void Unsubscribe(const Key& key, EventGroupToken token) {
        RemoveFirst(key, [&](const Entry& e) { return token && e.token == token.id; });
    }

    void Invoke(const Key& key, Param... param) {
        auto found = map_.find(key);
        if (found == map_.end()) return;
        const std::vector<Entry> snapshot = found->second;
        bool dropped = false;
        for (const Entry& entry : snapshot) {
            if (entry.Alive()) {
                entry.call(param...);
            } else {
                dropped = true;
            }
        }
        if (dropped) DropDead(key);
    }

private:
    template <typename T>
    static int32_t OwnerIdOf(const T* target) {
        if constexpr (std::is_base_of_v<engine::Object, T>) return target ? target->InstanceId() : 0;
        return 0;
    }

    struct Entry {
        uint64_t token = 0;  // free handlers; 0 for member handlers
        const void* target = nullptr;
        engine::MethodIdentity method{};
        int32_t ownerId = 0;  // engine object whose destruction ends the subscription, 0 for none
        Handler call;

        bool Alive() const { return engine::HandlerOwnerAlive(ownerId); }
    };

    void DropDead(const Key& key) {
        auto found = map_.find(key);
        if (found == map_.end()) return;
        std::erase_if(found->second, [](const Entry& e) { return !e.Alive(); });
    }

    template <typename Match>
    void RemoveFirst(const Key& key, Match match) {
        auto found = map_.find(key);
        if (found == map_.end()) {
            if constexpr (sizeof...(Param) == 1)
                engine::Log::Warning(engine::Format("Key not found: {0}", KeyText(key)));
            return;
        }
        auto& list = found->second;
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (match(*it)) {
                list.erase(it);
                return;
            }
        }
    }

    static std::string KeyText(const Key& key) {
        if constexpr (fmt::is_formattable<Key>::value) {
            return fmt::format("{}", key);
        } else {
            return "(key)";
        }
    }

    std::unordered_map<Key, std::vector<Entry>> map_;
    uint64_t nextToken_ = 0;
};

}  // namespace Gravik
