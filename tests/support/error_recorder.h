// Installs a run-time error handler that only records the numbers raised,
// for as long as the recorder lives.
#pragma once

#include <vector>

#include "console/run_time_error.h"

class ErrorRecorder {
 public:
  ErrorRecorder() {
    recorded().clear();
    setRunTimeErrorHandler([](int code) { recorded().push_back(code); });
  }
  ~ErrorRecorder() { setRunTimeErrorHandler(nullptr); }
  ErrorRecorder(const ErrorRecorder&) = delete;
  ErrorRecorder& operator=(const ErrorRecorder&) = delete;

  const std::vector<int>& codes() const { return recorded(); }
  void clear() { recorded().clear(); }

  // The numbers raised so far, in order, for helpers that do not hold the
  // recorder; one list, as there is one handler.
  static std::vector<int>& recorded() {
    static std::vector<int> codes;
    return codes;
  }
};
