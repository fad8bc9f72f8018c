// The project's one way for a function to say it failed: it returns an
// Expected<T, E>, holding either the value asked for or the reason there is
// none.  (The screens' calls into the console keep the run-time error
// numbers of run_time_error.h instead: that policy belongs to the screens.)
//
//   Expected<int, std::string> parsed = parse(text);
//   if (!parsed) complain(parsed.error());
//   else use(*parsed);
//
// Only what the project uses.  Asking a failure for its value, or a success
// for its reason, is a programming error (an assert, and std::get throws).
#pragma once

#include <cassert>
#include <utility>
#include <variant>

// The failure half, so that a function can `return Failure{reason};`.
template <typename E>
struct Failure {
  E reason;
};
template <typename E>
Failure(E) -> Failure<E>;

template <typename T, typename E>
class Expected {
 public:
  Expected(T value) : state_(std::in_place_index<0>, std::move(value)) {}  // NOLINT(google-explicit-constructor)
  template <typename R>
  Expected(Failure<R> failure)  // NOLINT(google-explicit-constructor)
      : state_(std::in_place_index<1>, E(std::move(failure.reason))) {}

  bool hasValue() const { return state_.index() == 0; }
  explicit operator bool() const { return hasValue(); }

  const T& value() const& {
    assert(hasValue());
    return std::get<0>(state_);
  }
  T& value() & {
    assert(hasValue());
    return std::get<0>(state_);
  }
  T&& value() && {
    assert(hasValue());
    return std::get<0>(std::move(state_));
  }
  const T& operator*() const& { return value(); }
  T& operator*() & { return value(); }
  const T* operator->() const { return &value(); }
  T* operator->() { return &value(); }

  const E& error() const {
    assert(!hasValue());
    return std::get<1>(state_);
  }

 private:
  std::variant<T, E> state_;  // by index, so that T and E may be one type
};
