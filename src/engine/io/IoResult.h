#pragma once
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/base/Assert.h"

namespace engine {

// The outcome of a file or decode operation: a value, or an error text that names what failed and
// why. Failures travel as results so one bad file never unwinds through the game loop.
template <typename T>
class [[nodiscard]] IoResult {
public:
    IoResult(T value) : value_(std::move(value)) {}  // NOLINT: success converts implicitly
    static IoResult Failure(std::string error) {
        IoResult r;
        r.error_ = std::move(error);
        return r;
    }

    bool Ok() const { return value_.has_value(); }
    explicit operator bool() const { return Ok(); }

    // The value; reading it from a failure is a programming error, answered with a default T.
    const T& Value() const& {
        if (!GRAVIK_ASSERT(Ok(), "IO: IoResult::Value on a failure")) return Fallback();
        return *value_;
    }
    T& Value() & {
        if (!GRAVIK_ASSERT(Ok(), "IO: IoResult::Value on a failure")) value_.emplace();
        return *value_;
    }
    T&& Value() && {
        if (!GRAVIK_ASSERT(Ok(), "IO: IoResult::Value on a failure")) value_.emplace();
        return std::move(*value_);
    }
    // Empty on success.
    const std::string& Error() const { return error_; }

private:
    IoResult() = default;
    static const T& Fallback() {
        static const T empty{};
        return empty;
    }

    std::optional<T> value_;
    std::string error_;
};

template <>
class [[nodiscard]] IoResult<void> {
public:
    static IoResult Success() { return IoResult(); }
    static IoResult Failure(std::string error) {
        IoResult r;
        r.failed_ = true;
        r.error_ = std::move(error);
        return r;
    }

    bool Ok() const { return !failed_; }
    explicit operator bool() const { return Ok(); }
    const std::string& Error() const { return error_; }

private:
    IoResult() = default;

    bool failed_ = false;
    std::string error_;
};

template <typename T>
using FileResult = IoResult<T>;

}  // namespace engine
