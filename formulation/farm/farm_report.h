// The farm's plan as a report of 80 columns in the style of the catalogue
// listing: per field its mix (Ql/ha and the field's kg), then the purchase
// list (bags of how many kg, kg, cost, what remains in the store), the total
// and the comparison with the plan in fractions, each field bought alone
// and each field rounded up.  The same lines go to the screen and to paper.
#pragma once

#include <string>
#include <vector>

#include "formulation/farm/farm_plan.h"

// The lines of a Planned plan, code page 437, none longer than 79 characters.
std::vector<std::string> farmReportLines(const FarmQuestion& question, const FarmPlan& plan);

// `value` with `decimals` decimals and its thousands grouped, right-aligned
// in `width` characters as the results' templates write it.
std::string groupedNumber(double value, int width, int decimals);
