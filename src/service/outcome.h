// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What a step that can fail gives back: its value, or the reason in words for the operator's
// log line. One shape for the whole service, so that no caller has to know whether a
// sentinel, a null pointer or a getter says that something failed.

#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace xyx::service {

struct Failure {
  std::string reason;
};

inline Failure Fail(std::string reason) {
  return Failure{std::move(reason)};
}

template <class T>
class [[nodiscard]] Outcome {
 public:
  Outcome(T value) : state_(std::in_place_index<0>, std::move(value)) {}  // NOLINT: implicit
  Outcome(Failure failure) : state_(std::in_place_index<1>, std::move(failure)) {}  // NOLINT

  bool ok() const { return state_.index() == 0; }
  // Not for an outcome of a truth value, where `if (outcome)` would read as the value: ask
  // ok() and then the value.
  explicit operator bool() const requires(!std::is_same_v<T, bool>) { return ok(); }

  T& value() & { return std::get<0>(state_); }
  const T& value() const& { return std::get<0>(state_); }
  T&& value() && { return std::get<0>(std::move(state_)); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

  const std::string& reason() const { return std::get<1>(state_).reason; }
  // Passes the failure on as another outcome's.
  Failure failure() const { return std::get<1>(state_); }

 private:
  std::variant<T, Failure> state_;
};

template <>
class [[nodiscard]] Outcome<void> {
 public:
  Outcome() = default;
  Outcome(Failure failure) : failed_(true), reason_(std::move(failure.reason)) {}  // NOLINT

  bool ok() const { return !failed_; }
  explicit operator bool() const { return ok(); }
  const std::string& reason() const { return reason_; }
  Failure failure() const { return Failure{reason_}; }

 private:
  bool failed_ = false;
  std::string reason_;
};

}  // namespace xyx::service
