#pragma once
#include <cstdint>

#include "engine/scene/Handle.h"

namespace engine {

class SoundInstance;

// One play of a sound: the instance playing it, read as null once that play has ended, also when
// the sound library has since taken the same instance for another play.
class SoundPlayHandle {
public:
    SoundPlayHandle() = default;

    SoundInstance* get() const;
    SoundInstance* operator->() const { return get(); }
    SoundInstance& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    void Reset() { *this = SoundPlayHandle(); }

private:
    friend class SoundInstance;
    SoundPlayHandle(const Handle<SoundInstance>& instance, uint32_t play)
        : instance_(instance), play_(play) {}

    Handle<SoundInstance> instance_;
    uint32_t play_ = 0;
};

}  // namespace engine
