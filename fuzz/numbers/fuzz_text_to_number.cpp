// Any bytes go in; the reading must stay inside them, give a finite value or
// an Overflow, agree with itself when a character that cannot continue a
// number is appended, and read back the free form of what it returned.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "console/numbers/number_reading.h"
#include "console/numbers/number_text.h"
#include "console/run_time_error.h"

namespace {
int errorsRaised = 0;
int lastError = 0;
void recordError(int code) {
  ++errorsRaised;
  lastError = code;
}
void check(bool condition) {
  if (!condition) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  setRunTimeErrorHandler(recordError);
  // An exact-size copy, so that a read past the end is caught.
  std::vector<char> text(data, data + size);
  errorsRaised = 0;
  std::optional<double> value = textToNumber(std::string_view(text.data(), text.size()));
  if (!value) {
    check(errorsRaised == 1 && lastError == RunTimeError::Overflow);
    return 0;
  }
  check(errorsRaised == 0);
  check(std::isfinite(*value));

  std::string stopped(text.begin(), text.end());
  stopped.push_back(',');
  std::optional<double> again = textToNumber(stopped);
  check(again.has_value() && *again == *value);

  // The free form keeps 16 digits, so it reads back within that precision;
  // only just below the largest double can those digits round past it.
  errorsRaised = 0;
  std::optional<double> back = textToNumber(numberToText(NumericValue::real(*value)));
  if (!back) {
    check(std::fabs(*value) > 1.797693134862315e308 && lastError == RunTimeError::Overflow);
    return 0;
  }
  check(std::fabs(*back - *value) <= std::fabs(*value) * 1e-15);
  return 0;
}
