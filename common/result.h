#pragma once
// Outcomes of operations that can fail with a message for the user (file access, parsing).
// Nothing here throws for an expected failure: a bad file is an answer, not an exception.

#include <optional>
#include <string>
#include <utility>

namespace hw {

// The failing side of Result and Status: `return Failure{"..."};`.
struct Failure {
    std::string message;
};

template <class T>
class Result {
public:
    Result(T value) : value_(std::move(value)) {}
    Result(Failure failure) : error_(std::move(failure.message)) {}

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }

    // Calling these on a failure is a programming error (std::bad_optional_access).
    const T& value() const& { return value_.value(); }
    T& value() & { return value_.value(); }
    T&& value() && { return std::move(value_.value()); }
    const T& operator*() const& { return value(); }
    T& operator*() & { return value(); }
    const T* operator->() const { return &value(); }
    T* operator->() { return &value(); }

    // Empty on success.
    const std::string& error() const { return error_; }

private:
    std::optional<T> value_;
    std::string error_;
};

class Status {
public:
    Status() = default;
    Status(Failure failure) : failed_(true), error_(std::move(failure.message)) {}

    static Status success() { return {}; }

    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    const std::string& error() const { return error_; }

private:
    bool failed_ = false;
    std::string error_;
};

}  // namespace hw
