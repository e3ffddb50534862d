#pragma once
#include <cstddef>
#include <string_view>

namespace engine {

class DecodeError;

namespace detail {

// Names the list element or map entry being decoded to the field walk in progress, so that a key
// inside it that names no field is reported at its place ("layers[0].states[2]"). Outside a walk
// it does nothing.
class WalkElement {
public:
    explicit WalkElement(size_t index);
    explicit WalkElement(std::string_view key);  // the key must outlive the element
    ~WalkElement();
    WalkElement(const WalkElement&) = delete;
    WalkElement& operator=(const WalkElement&) = delete;

private:
    bool pushed_;
};

// An entry of a tolerant list or map that did not read: reported to the walk in progress, at the
// list's place and the error's path, as left out. False when no walk is in progress or its report
// is strict (the caller then throws, failing the list).
bool ReportLeftOut(const DecodeError& error);

}  // namespace detail
}  // namespace engine
