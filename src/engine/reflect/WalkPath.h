#pragma once
#include <cstddef>
#include <string_view>

namespace engine {

class DecodeError;

namespace detail {

// How many field walks are in progress on this thread: decoding outside one (saves, copies) pays
// no more than this test for the walk's bookkeeping.
inline thread_local int walksInProgress = 0;

// Names the list element or map entry being decoded to the field walk in progress, so that a key
// inside it that names no field is reported at its place ("layers[0].states[2]"). Outside a walk
// it does nothing.
class WalkElement {
public:
    explicit WalkElement(size_t index) : pushed_(walksInProgress > 0) {
        if (pushed_) Push(index);
    }
    explicit WalkElement(std::string_view key) : pushed_(walksInProgress > 0) {  // the key outlives it
        if (pushed_) Push(key);
    }
    ~WalkElement() {
        if (pushed_) Pop();
    }
    WalkElement(const WalkElement&) = delete;
    WalkElement& operator=(const WalkElement&) = delete;

private:
    static void Push(size_t index);
    static void Push(std::string_view key);
    static void Pop();
    bool pushed_;
};

// An entry of a tolerant list or map that did not read: reported to the walk in progress, at the
// list's place and the error's path, as left out. False when no walk is in progress or its report
// is strict (the caller then throws, failing the list).
bool ReportLeftOut(const DecodeError& error);

}  // namespace detail
}  // namespace engine
