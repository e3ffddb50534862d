/*
 * Builds a timed call step by step: the chained methods store delay, frequency and terminator in
 * one Invoker, and Do, DoEvery or DoIn passes the action to Start. Start launches Run as a routine
 * on the host behaviour. Run holds a shared pointer to the Invoker, so the settings stay alive
 * after the caller drops the chain. The repetition count is used up in the object itself, so a
 * second start does not get the full count back.
 */
#include "core/calls/Invoker.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/reflect/Reflect.h"

using namespace engine;
using namespace Gravik;

GRAVIK_REFLECT(Invoker::InvokeFrequency, "Invoker.InvokeFrequency") {
    type.Values();
}

GRAVIK_REFLECT(Invoker::InvokeTerminator, "Invoker.InvokeTerminator") {
    type.Values();
}

namespace Gravik {

Invoker::Invoker(Behaviour* host) : repetitions(1), invoker(host) {}

std::shared_ptr<Invoker> Invoker::Create(Behaviour* host) {
    // Start calls shared_from_this, which requires the object to be owned by a shared_ptr, as it
    // is here.
    return std::shared_ptr<Invoker>(new Invoker(host));
}

ICanAddFrequencyOrTerminator& Invoker::After(float seconds) {
    startDelay = seconds;
    return *this;
}

ICanAddTerminator& Invoker::Every(float seconds, bool isRealtime) {
    frequency = InvokeFrequency::Every;
    delay = seconds;
    realtime = isRealtime;
    return *this;
}

ICanAddTerminator& Invoker::EachFrame() {
    frequency = InvokeFrequency::EachFrame;
    return *this;
}

ICanAddTerminator& Invoker::EachFixed() {
    frequency = InvokeFrequency::EachFixed;
    return *this;
}

ICanDo& Invoker::Forever() {
    terminator = InvokeTerminator::Repeat;
    // This is a count of 2147483647 calls rather than a separate endless mode.
    repetitions = std::numeric_limits<int32_t>::max();
    return *this;
}

ICanDoOther& Invoker::When(CallCheck func) {
    terminator = InvokeTerminator::Until;
    check = std::move(func);
    // The flag sends Run down its single-call branch, where frequency and terminator are not
    // consulted.
    when = true;
    return *this;
}

ICanDo& Invoker::While(CallCheck func) {
    terminator = InvokeTerminator::While;
    check = std::move(func);
    return *this;
}

ICanDo& Invoker::Until(CallCheck func) {
    terminator = InvokeTerminator::Until;
    check = std::move(func);
    return *this;
}

ICanDo& Invoker::Repeat(int32_t num) {
    terminator = InvokeTerminator::Repeat;
    repetitions = num;
    return *this;
}

RoutineHandle Invoker::Do(CallAction action, CallArgs args) {
    return Start(std::move(action), std::move(args));
}

RoutineHandle Invoker::DoEvery(CallAction action, float every, int32_t iterations, CallArgs args) {
    // Overrides any frequency and terminator set earlier in the chain, but a delay from After
    // still applies.
    repetitions = iterations;
    delay = every;
    realtime = false;
    frequency = InvokeFrequency::Every;
    terminator = InvokeTerminator::Repeat;
    return Start(std::move(action), std::move(args));
}

RoutineHandle Invoker::DoIn(CallAction action, float after, CallArgs args) {
    startDelay = after;
    return Start(std::move(action), std::move(args));
}

bool Invoker::CanContinue() const {
    // Tested before each call, so Repeat(0), an Until already true or a While already false runs
    // the action zero times.
    switch (terminator) {
        case InvokeTerminator::Repeat:
            return repetitions > 0;
        case InvokeTerminator::Until:
            return !check();
        case InvokeTerminator::While:
            return check();
    }
    return false;
}

RoutineHandle Invoker::Start(CallAction action, CallArgs args) {
    Behaviour* host = invoker.get();
    if (!host) {
        // The host was destroyed between building the chain and starting it: nothing can carry the run.
        Log::Error("Invoker couldn't start its run because its host is gone");
        return {};
    }
    // The host carries the routine, while the shared pointer passed along keeps this object alive
    // for as long as the routine exists.
    return host->StartRoutine(Run(shared_from_this(), std::move(action), std::move(args)));
}

Routine Invoker::Run(std::shared_ptr<Invoker> self, CallAction action, CallArgs args) {
    // The start delay always counts game time, whatever `realtime` says.
    if (self->startDelay > 0.0f) co_await Seconds{self->startDelay};

    // The condition is polled once a frame after the start delay; if it already holds, the action
    // runs without waiting, and only once.
    if (self->when) {
        while (!self->check()) co_await EndOfFrame{};
        action(args);
        co_return;
    }

    // The wait follows the call: Every(2) with Repeat(3) calls at 0, 2 and 4 seconds after the
    // start delay, and the routine ends at about 6.
    while (self->CanContinue()) {
        // Counted under every terminator, but CanContinue reads it for Repeat alone.
        --self->repetitions;
        action(args);
        switch (self->frequency) {
            case InvokeFrequency::Every:
                if (self->realtime) {
                    co_await RealSeconds{self->delay};
                } else {
                    co_await Seconds{self->delay};
                }
                break;
            case InvokeFrequency::EachFrame:
                co_await EndOfFrame{};
                break;
            case InvokeFrequency::EachFixed:
                co_await FixedStep{};
                break;
        }
    }
}

}  // namespace Gravik
