#pragma once
// Errors as values: decoders and file reads return a Result, so that a corrupt
// file is something the caller must look at, not an exception that escapes a
// routine.
#include <cassert>
#include <string>
#include <utility>
#include <variant>

namespace engine {

struct Error {
    std::string message;
};

template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : state_(std::move(value)) {}
    Result(Error error) : state_(std::move(error)) {}

    bool ok() const { return std::holds_alternative<T>(state_); }
    explicit operator bool() const { return ok(); }

    T& value() & { assert(ok()); return std::get<T>(state_); }
    const T& value() const& { assert(ok()); return std::get<T>(state_); }
    T&& value() && { assert(ok()); return std::get<T>(std::move(state_)); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    const Error& error() const { assert(!ok()); return std::get<Error>(state_); }

private:
    std::variant<T, Error> state_;
};

// The result of an operation that yields nothing but may fail.
class [[nodiscard]] Status {
public:
    Status() = default;
    Status(Error error) : error_(std::move(error)), failed_(true) {}

    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    const Error& error() const { assert(failed_); return error_; }

private:
    Error error_;
    bool failed_ = false;
};

}  // namespace engine

// Hands a failure up to the caller, which returns a Result or a Status itself.
//   ZORBEL_TRY(engine::WriteFile(path, bytes));
// A named Result is looked at in place, so that its value stays for the lines
// after: `ZORBEL_TRY(record);` and then `record->name`.
#define ZORBEL_TRY(...)                                                    \
    if (auto&& zorbel_try_result = (__VA_ARGS__); !zorbel_try_result)      \
        return zorbel_try_result.error();                                  \
    else                                                                   \
        static_cast<void>(0)

// Declares the value of a Result, or hands its failure up to the caller.
//   ZORBEL_TRY_ASSIGN(std::string text, engine::ReadTextFile(path));
#define ZORBEL_TRY_ASSIGN(declaration, ...) \
    ZORBEL_TRY_ASSIGN_NAMED(ZORBEL_TRY_JOIN(zorbel_try_result_, __LINE__), declaration, __VA_ARGS__)
#define ZORBEL_TRY_ASSIGN_NAMED(result, declaration, ...) \
    auto result = (__VA_ARGS__);                            \
    if (!result) return result.error();                     \
    declaration = std::move(result).value()
#define ZORBEL_TRY_JOIN(a, b) ZORBEL_TRY_JOIN_TOKENS(a, b)
#define ZORBEL_TRY_JOIN_TOKENS(a, b) a##b
