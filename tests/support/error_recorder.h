// Installs a run-time error handler that only records the numbers raised,
// for as long as the recorder lives.
#pragma once

#include <vector>

#include "console/run_time_error.h"

class ErrorRecorder {
 public:
  ErrorRecorder() {
    raised().clear();
    setRunTimeErrorHandler([](int code) { raised().push_back(code); });
  }
  ~ErrorRecorder() { setRunTimeErrorHandler(nullptr); }
  ErrorRecorder(const ErrorRecorder&) = delete;
  ErrorRecorder& operator=(const ErrorRecorder&) = delete;

  const std::vector<int>& codes() const { return raised(); }
  void clear() { raised().clear(); }

 private:
  static std::vector<int>& raised() {
    static std::vector<int> codes;
    return codes;
  }
};
