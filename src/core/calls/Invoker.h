#pragma once
#include <any>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "engine/base/Enum.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Routine.h"

namespace Gravik {

// The untyped argument list of a delayed call: handed unchanged to every invocation of its action.
using CallArgs = std::vector<std::any>;
using CallAction = std::function<void(const CallArgs&)>;
using CallCheck = std::function<bool()>;

class ICanDo {
public:
    virtual ~ICanDo() = default;
    // Starts the run on the host; the handle is empty when the run ended inside the call.
    virtual engine::RoutineHandle Do(CallAction action, CallArgs args = {}) = 0;
};

class ICanAddTerminator : public virtual ICanDo {
public:
    virtual ICanDo& While(CallCheck func) = 0;
    virtual ICanDo& Until(CallCheck func) = 0;
    virtual ICanDo& Repeat(int32_t repetitions) = 0;
};

class ICanDoOther : public virtual ICanDo {
public:
    virtual engine::RoutineHandle DoEvery(CallAction action, float delay,
                                          int32_t iterations = std::numeric_limits<int32_t>::max(),
                                          CallArgs args = {}) = 0;
    virtual engine::RoutineHandle DoIn(CallAction action, float delay, CallArgs args = {}) = 0;
};

class ICanAddFrequencyOrTerminator : public virtual ICanAddTerminator {
public:
    virtual ICanAddTerminator& Every(float seconds, bool realtime = false) = 0;
    virtual ICanAddTerminator& EachFrame() = 0;
    virtual ICanAddTerminator& EachFixed() = 0;
    virtual ICanDo& Forever() = 0;
    virtual ICanDoOther& When(CallCheck func) = 0;
};

// Fluent builder of a delayed, repeated or conditional call on a host behaviour. The run reads the
// fields as they are at each of its steps and counts `repetitions` down on the invoker itself, so a
// second start sees what the first left. The run holds the invoker alive until it ends.
class Invoker final : public ICanAddFrequencyOrTerminator,
                      public ICanDoOther,
                      public std::enable_shared_from_this<Invoker> {
public:
    GRAVIK_NESTED_ENUM(InvokeFrequency, int32_t, (Every, 0), (EachFrame, 1), (EachFixed, 2));
    GRAVIK_NESTED_ENUM(InvokeTerminator, int32_t, (Repeat, 0), (Until, 1), (While, 2));

    float startDelay = 0.0f;
    float delay = 0.0f;
    bool realtime = false;
    int32_t repetitions = 1;
    CallCheck check;
    InvokeFrequency frequency = InvokeFrequency::Every;
    InvokeTerminator terminator = InvokeTerminator::Repeat;
    engine::Handle<engine::Behaviour> invoker;
    bool when = false;

    // Shared ownership lets a run outlive the chain expression that built it.
    static std::shared_ptr<Invoker> Create(engine::Behaviour* host);

    ICanAddFrequencyOrTerminator& After(float seconds);

    ICanAddTerminator& Every(float seconds, bool realtime = false) override;
    ICanAddTerminator& EachFrame() override;
    ICanAddTerminator& EachFixed() override;
    ICanDo& Forever() override;
    ICanDoOther& When(CallCheck func) override;
    ICanDo& While(CallCheck func) override;
    ICanDo& Until(CallCheck func) override;
    ICanDo& Repeat(int32_t num) override;
    engine::RoutineHandle Do(CallAction action, CallArgs args = {}) override;
    engine::RoutineHandle DoEvery(CallAction action, float delay,
                                  int32_t iterations = std::numeric_limits<int32_t>::max(),
                                  CallArgs args = {}) override;
    engine::RoutineHandle DoIn(CallAction action, float delay, CallArgs args = {}) override;

    bool CanContinue() const;

private:
    explicit Invoker(engine::Behaviour* host);

    engine::RoutineHandle Start(CallAction action, CallArgs args);
    static engine::Routine Run(std::shared_ptr<Invoker> self, CallAction action, CallArgs args);
};

}  // namespace Gravik
