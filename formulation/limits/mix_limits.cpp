/*
 * Compares limits by what they bound, not by value, and uses that to find pairs in a list that
 * cannot stand together.
 */
#include "formulation/limits/mix_limits.h"

bool sameLimit(const MixLimit& a, const MixLimit& b) {
  if (a.kind != b.kind) return false;
  if (a.kind == LimitKind::FormCap) return a.form == b.form;
  // A dose minimum and maximum for fertiliser 5 differ in kind, so a range is no duplicate.
  return a.number == b.number;
}

std::string whyInconsistent(const MixLimits& limits) {
  const std::vector<MixLimit>& items = limits.items;
  for (size_t i = 0; i < items.size(); ++i) {
    // Looking only at earlier items meets each pair once, hence the exclusion test in both orders.
    for (size_t j = 0; j < i; ++j) {
      if (sameLimit(items[i], items[j])) return "lo stesso vincolo è dato due volte";
      const bool excludedAndForced =
          items[i].number == items[j].number &&
          ((items[i].kind == LimitKind::Exclusion && items[j].kind == LimitKind::DoseMinimum && items[j].value > 0) ||
           (items[j].kind == LimitKind::Exclusion && items[i].kind == LimitKind::DoseMinimum && items[i].value > 0));
      if (excludedAndForced) return "il concime " + std::to_string(items[i].number) + " è escluso e ha una dose minima";
    }
  }
  return "";
}

MixLimits withoutItem(const MixLimits& limits, size_t index) {
  MixLimits rest = limits;
  // `index` must be below the item count: erasing at the end is undefined.
  rest.items.erase(rest.items.begin() + std::ptrdiff_t(index));
  return rest;
}
