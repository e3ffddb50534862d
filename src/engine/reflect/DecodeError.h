#pragma once
#include <stdexcept>
#include <string>

namespace engine {

// A value that could not be read back: wrong type, out of range, truncated or malformed. The path
// names where in the tree it happened ("towers[2].level"), so one log line points at the fault.
class DecodeError : public std::runtime_error {
public:
    explicit DecodeError(const std::string& message, std::string path = {})
        : std::runtime_error(path.empty() ? message : path + ": " + message),
          message_(message),
          path_(std::move(path)) {}

    const std::string& Path() const { return path_; }
    const std::string& Message() const { return message_; }

    // The same error one level further out: "level" inside "towers[2]" becomes "towers[2].level".
    DecodeError Within(const std::string& outer) const {
        if (path_.empty()) return DecodeError(message_, outer);
        if (!path_.empty() && path_.front() == '[') return DecodeError(message_, outer + path_);
        return DecodeError(message_, outer + "." + path_);
    }

private:
    std::string message_;
    std::string path_;
};

}  // namespace engine
