// Input: a type byte, a count byte, the value's bytes, then the template.
// Every field that fits must be exactly its width and read back as the value
// rounded to its decimals; a template without a field writes nothing.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "console/numbers/display_template.h"
#include "console/numbers/number_reading.h"
#include "console/numbers/template_layout.h"
#include "console/run_time_error.h"

namespace {

// Counts calls to the handler, which returns so that the run goes on; it must be zeroed before
// each write whose errors are checked.
int errorsRaised = 0;
void recordError(int) { ++errorsRaised; }
void check(bool condition) {
  if (!condition) std::abort();
}

// Keeps apart the two ways text can arrive: template output must come through writeUnfitted, so
// fitted has to stay 0.
struct CollectingChannel : OutputChannel {
  void writeText(std::string_view text, PrintEnding) override {
    bytes += text;
    ++fitted;
  }
  void writeUnfitted(std::string_view text) override { bytes += text; }
  void endItem(PrintEnding) override { ++endings; }
  std::string bytes;
  int fitted = 0;
  int endings = 0;
};

NumericValue valueFrom(uint8_t typeByte, const uint8_t* bytes) {
  switch (typeByte % 3) {
    case 0: {
      int16_t v;
      // The value's bytes sit at any alignment, so they are copied rather than read through a cast
      // pointer.
      std::memcpy(&v, bytes, sizeof v);
      return NumericValue::integer(v);
    }
    case 1: {
      float v;
      std::memcpy(&v, bytes, sizeof v);
      return NumericValue::single(v);
    }
    default: {
      double v;
      std::memcpy(&v, bytes, sizeof v);
      return NumericValue::real(v);
    }
  }
}

void checkField(const NumericField& field, NumericValue value) {
  std::string text = formatWithTemplate(field, value);
  if (!std::isfinite(value.value) || text.empty() || text[0] == '%') return;
  check(static_cast<int>(text.size()) == fieldWidth(field));
  std::string plain;
  // textToNumber stops at a comma, so "1,234" would read back as 1 with its grouping left in.
  for (char c : text)
    if (c != ',') plain.push_back(c);
  std::optional<double> back = textToNumber(plain);
  check(back.has_value());
  int decimals = field.hasPoint ? field.decimals : 0;
  // With two decimals the rounding may be off by 0.005; from 300 decimals on, only the slack for
  // double precision below remains.
  double halfUnit = decimals < 300 ? 0.5 * std::pow(10.0, -decimals) : 0.0;
  check(std::fabs(*back - value.value) <= halfUnit * (1 + 1e-9) + std::fabs(value.value) * 1e-15 + 1e-300);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Type, count and eight value bytes, enough for a double; the template after them may be empty.
  if (size < 10) return 0;
  setRunTimeErrorHandler(recordError);
  NumericValue value = valueFrom(data[0], data + 2);
  size_t count = data[1] % 4;
  // An exact-size copy, so that a read past the template's end can be caught.
  std::vector<char> templateBytes(data + 10, data + size);
  std::string_view displayTemplate(templateBytes.data(), templateBytes.size());

  std::vector<NumericValue> values(count, value);
  CollectingChannel channel;
  errorsRaised = 0;
  writeWithTemplate(channel, displayTemplate, values, PrintEnding::NewLine);
  check(channel.fitted == 0);

  TemplateLayout layout = parseDisplayTemplate(displayTemplate);
  // Without a field or a value there must be exactly one error, and neither text nor a line
  // ending.
  if (layout.slots.empty() || values.empty()) {
    check(errorsRaised == 1 && channel.bytes.empty() && channel.endings == 0);
    return 0;
  }
  check(errorsRaised == 0 && channel.endings == 1);
  // All values are equal, so each field can be checked without knowing which one it was given.
  for (const TemplateSlot& slot : layout.slots) checkField(slot.field, value);
  return 0;
}
