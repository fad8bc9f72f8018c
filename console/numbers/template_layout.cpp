/*
 * Splits a display template in one left-to-right pass, sending each character to a numeric field
 * or to the literals before or after one.
 */
#include "console/numbers/template_layout.h"

namespace {

bool startsField(std::string_view text, size_t at) {
  if (text[at] == '#') return true;
  return text[at] == '.' && at + 1 < text.size() && text[at + 1] == '#';
}

// Reads the field that starts at `at`; leaves `at` just after it.
NumericField readField(std::string_view text, size_t& at) {
  // For "##,###.##" this counts 6 positions, the comma included, and 2 decimals, so fieldWidth
  // gives 6 + 1 + 2 = 9.
  NumericField field;
  for (; at < text.size() && (text[at] == '#' || text[at] == ','); ++at) {
    ++field.positionsBeforePoint;
    if (text[at] == ',') field.groupThousands = true;
  }
  if (at < text.size() && text[at] == '.') {
    field.hasPoint = true;
    for (++at; at < text.size() && text[at] == '#'; ++at) ++field.decimals;
  }
  return field;
}

}  // namespace

TemplateLayout parseDisplayTemplate(std::string_view text) {
  TemplateLayout layout;
  std::string* literals = &layout.leadingLiterals;
  size_t at = 0;
  while (at < text.size()) {
    if (startsField(text, at)) {
      layout.slots.push_back({readField(text, at), {}});
      // Growing the vector can move earlier slots, so the pointer is taken afresh after each
      // push_back.
      literals = &layout.slots.back().trailingLiterals;
    } else {
      literals->push_back(text[at++]);
    }
  }
  return layout;
}

int fieldWidth(const NumericField& field) {
  return field.positionsBeforePoint + (field.hasPoint ? 1 + field.decimals : 0);
}
