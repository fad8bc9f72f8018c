// Numeric display templates: picture texts such as "#####,.##" that fix the
// width, decimals and thousands grouping of a written number.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "console/numbers/numeric_value.h"
#include "console/numbers/template_layout.h"
#include "console/output_channel.h"

// The text of one value in one numeric field, the '%' forms included.
std::string formatWithTemplate(const NumericField& field, NumericValue value);

// The text writeWithTemplate writes for the values; "" for a template
// without a numeric field or no values.
std::string templateText(std::string_view displayTemplate, std::span<const NumericValue> values);

// Writes the values through the template at the cursor of `destination`,
// reusing the template from its start when the values outrun it, then applies
// `ending`.  A template without a numeric field raises error 5 and writes
// nothing.
void writeWithTemplate(OutputChannel& destination, std::string_view displayTemplate,
                       std::span<const NumericValue> values, PrintEnding ending);
