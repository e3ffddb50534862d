#pragma once
#include <stdexcept>
#include <string>

namespace Gravik {

// A call made when the object's state does not allow it (an empty queue dequeued, a container asked
// for with no level to put it in). The message is the fixed text callers and tests match on.
class InvalidOperationException : public std::logic_error {
public:
    explicit InvalidOperationException(const std::string& message) : std::logic_error(message) {}
};

}  // namespace Gravik
