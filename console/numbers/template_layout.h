// A display template taken apart: the literals before the first numeric
// field, then each field with the literals that follow it up to the next
// field or the end of the template.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// One numeric field of a template: '#' positions, ',' for grouping, '.' and
// decimals.
struct NumericField {
  int positionsBeforePoint = 0;  // each '#' and ',' before the point
  int decimals = 0;
  bool hasPoint = false;
  bool groupThousands = false;
};

struct TemplateSlot {
  NumericField field;
  std::string trailingLiterals;
};

struct TemplateLayout {
  std::string leadingLiterals;
  std::vector<TemplateSlot> slots;  // empty when the template has no numeric field
};

// A field starts at a '#', or at a '.' directly followed by a '#'.  Its
// integer part is the run of '#' and ',' from there; a '.' after it is the
// field's point and the '#' after the point are its decimals.  Everything
// else is literal.
TemplateLayout parseDisplayTemplate(std::string_view text);

// The field's width in characters: positions, the point and the decimals.
int fieldWidth(const NumericField& field);
