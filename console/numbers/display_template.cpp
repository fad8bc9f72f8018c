#include "console/numbers/display_template.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "console/false_restrict_warning.h"
#include "console/numbers/number_digits.h"
#include "console/numbers/number_text.h"
#include "console/numbers/template_layout.h"
#include "console/run_time_error.h"

namespace {

// A field that is short by fewer characters than this grows to the right;
// one short by this many or more shows the number in exponent form.
constexpr int kExponentShortfall = 5;

std::string withCommas(const std::string& digits) {
  std::string text;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) text.push_back(',');
    text.push_back(digits[i]);
  }
  return text;
}

std::string exponentSuffix(NumericType type, int exponent) {
  std::string text(1, type == NumericType::Double ? 'D' : 'E');
  text.push_back(exponent < 0 ? '-' : '+');
  std::string digits = std::to_string(std::abs(exponent));
  if (digits.size() < 2) text.push_back('0');
  return text + digits;
}

// The number rounded to P - 1 + D significant digits, with P - 1 of them
// before the point.  Taken from the unrounded expansion, so the only
// rounding is this one.
std::string exponentForm(const NumericField& field, NumericType type, bool negative, const DecimalDigits& expansion) {
  int decimals = field.hasPoint ? field.decimals : 0;
  int before = std::max(field.positionsBeforePoint - 1, 0);
  // A one-position field without decimals would show no digit at all.
  if (before + decimals == 0) before = 1;
  int count = before + decimals;
  DecimalDigits rounded = roundToSignificant(expansion, count);
  std::string digits = rounded.digits;
  digits.resize(static_cast<size_t>(count), '0');

  std::string text = negative ? "-" : " ";
  text += digits.substr(0, static_cast<size_t>(before));
  ZOLMIRA_FALSE_RESTRICT_BEGIN  // GCC 12 at -O3: a false overlap in literal + string (bug 105329)
  if (field.hasPoint) text += "." + digits.substr(static_cast<size_t>(before));
  ZOLMIRA_FALSE_RESTRICT_END
  return text + exponentSuffix(type, rounded.exponent - (before - 1));
}

}  // namespace

std::string formatWithTemplate(const NumericField& field, NumericValue value) {
  // The sign comes from the value before rounding; negative zero is not negative.
  bool negative = value.value < 0;
  double magnitude = std::fabs(value.value);
  ZOLMIRA_FALSE_RESTRICT_BEGIN  // GCC 12 at -O3: a false overlap in literal + string (bug 105329)
  if (!std::isfinite(magnitude)) return "%" + numberToText(value);
  ZOLMIRA_FALSE_RESTRICT_END

  int decimals = field.hasPoint ? field.decimals : 0;
  DecimalDigits expansion = sixteenDigitsOf(magnitude);
  DecimalDigits rounded = roundToDecimals(expansion, decimals);
  std::string integer = integerDigits(rounded);

  auto integerCount = static_cast<int>(integer.size());
  int commas = field.groupThousands ? std::max(integerCount - 1, 0) / 3 : 0;
  int needed = integerCount + commas + (negative ? 1 : 0);
  int shortfall = needed - field.positionsBeforePoint;
  ZOLMIRA_FALSE_RESTRICT_BEGIN  // GCC 12 at -O3: a false overlap in literal + string (bug 105329)
  if (shortfall >= kExponentShortfall) return "%" + exponentForm(field, value.type, negative, expansion);
  ZOLMIRA_FALSE_RESTRICT_END

  std::string body = negative ? "-" : "";
  body += field.groupThousands ? withCommas(integer) : integer;
  ZOLMIRA_FALSE_RESTRICT_BEGIN  // GCC 12 at -O3: a false overlap in literal + string (bug 105329)
  if (field.hasPoint) body += "." + fractionDigits(rounded, decimals);
  ZOLMIRA_FALSE_RESTRICT_END
  if (shortfall > 0) return "%" + body;

  int blanks = -shortfall;
  std::string text;
  // A zero integer part shows its "0" when a position is left for it.
  if (integerCount == 0 && blanks > 0) {
    text.assign(static_cast<size_t>(blanks - 1), ' ');
    return text + (negative ? "-0" : "0") + body.substr(negative ? 1 : 0);
  }
  text.assign(static_cast<size_t>(blanks), ' ');
  return text + body;
}

std::string templateText(std::string_view displayTemplate, std::span<const NumericValue> values) {
  const TemplateLayout layout = parseDisplayTemplate(displayTemplate);
  if (layout.slots.empty() || values.empty()) return "";
  std::string bytes = layout.leadingLiterals;
  size_t slot = 0;
  for (const NumericValue& value : values) {
    if (slot == layout.slots.size()) {
      bytes += layout.leadingLiterals;
      slot = 0;
    }
    bytes += formatWithTemplate(layout.slots[slot].field, value);
    bytes += layout.slots[slot].trailingLiterals;
    ++slot;
  }
  return bytes;
}

void writeWithTemplate(OutputChannel& destination, std::string_view displayTemplate,
                       std::span<const NumericValue> values, PrintEnding ending) {
  if (parseDisplayTemplate(displayTemplate).slots.empty() || values.empty()) {
    raiseRunTimeError(RunTimeError::IllegalFunctionCall);
    return;
  }
  // The whole output goes in one piece: no fit test, the channel wraps after
  // column 80, and a failing printer loses the item as a whole.
  destination.writeUnfitted(templateText(displayTemplate, values));
  destination.endItem(ending);
}
