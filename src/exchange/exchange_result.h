// What the readers and encoders of this folder answer: they never throw for bad input.
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace vintaro {

struct ExchangeError {
    std::string text;
};

/// A value, or the reason why there is none.
template <typename T>
class [[nodiscard]] ExchangeResult {
public:
    ExchangeResult(T value) : value_(std::move(value)) {}
    ExchangeResult(ExchangeError error) : error_(std::move(error.text)) {}

    explicit operator bool() const { return value_.has_value(); }
    T& operator*() { return value_.value(); }
    const T& operator*() const { return value_.value(); }
    T* operator->() { return &**this; }
    const T* operator->() const { return &**this; }

    /// Empty exactly when there is a value.
    const std::string& Error() const { return error_; }

private:
    std::optional<T> value_;
    std::string error_;
};

}  // namespace vintaro
