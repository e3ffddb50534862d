#pragma once
#include <memory>

namespace Gravik {

class EventInvoker;

// An adapter to one game event: Subscribe remembers the invoker and hooks the event, Unsubscribe
// unhooks it; while hooked, each firing (whose condition holds, for listeners with one) calls the
// remembered invoker's Invoke if that invoker still lives.
class IEventListener {
public:
    virtual ~IEventListener() = default;
    virtual void Subscribe(EventInvoker& invoker) = 0;
    virtual void Unsubscribe(EventInvoker& invoker) = 0;
};

using EventListenerSlot = std::shared_ptr<IEventListener>;

}  // namespace Gravik
