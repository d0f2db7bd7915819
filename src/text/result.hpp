#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace tessaloon {

// What failed, in the words the user reads, and where when that helps: the file as the user
// sees it, or the spot in it. The system's errno is kept when the system refused.
struct Error {
    std::string message;
    std::string place;
    int system_error = 0;

    std::string text() const { return place.empty() ? message : place + ": " + message; }
};

// The failure a Result is made from: `return Failure{Error{...}};` or `return fail("...");`.
template <typename E>
struct Failure {
    E error;
};
template <typename E>
Failure(E) -> Failure<E>;

inline Failure<Error> fail(std::string message, std::string place = {}) {
    return {Error{.message = std::move(message), .place = std::move(place)}};
}

// A value, or the error that stopped it from being made. Made empty, it holds T's default.
template <typename T, typename E = Error>
class [[nodiscard]] Result {
public:
    Result() = default;
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(Failure<E> failure) : state_(std::in_place_index<1>, std::move(failure.error)) {}

    bool has_value() const { return state_.index() == 0; }
    explicit operator bool() const { return has_value(); }

    T& value() & { return std::get<0>(state_); }
    const T& value() const& { return std::get<0>(state_); }
    T&& value() && { return std::get<0>(std::move(state_)); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T&& operator*() && { return std::move(*this).value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    const E& error() const { return std::get<1>(state_); }

private:
    std::variant<T, E> state_;
};

// Done, or the error that stopped it.
template <typename E>
class [[nodiscard]] Result<void, E> {
public:
    Result() = default;
    Result(Failure<E> failure) : error_(std::move(failure.error)) {}

    bool has_value() const { return !error_; }
    explicit operator bool() const { return has_value(); }
    const E& error() const { return *error_; }

private:
    std::optional<E> error_;
};

template <typename E = Error>
using Status = Result<void, E>;

}  // namespace tessaloon
