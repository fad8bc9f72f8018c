// Limits the user puts on the cheapest mix: doses per fertiliser, caps per
// nutrient form, exclusions, an over-run allowance for the minimums pass, a
// least dose when a fertiliser is used, and a most number of fertilisers.
// A plain list, in the order given, so that each limit can be named, dropped
// or relaxed on its own (the conflict set, the binding-limit lines).
#pragma once

#include <string>
#include <vector>

#include "catalogue/per_nutrient_form.h"

enum class LimitKind {
  DoseMinimum,      // number: at least value Ql/ha, always (forces the fertiliser in)
  DoseMaximum,      // number: at most value Ql/ha
  Exclusion,        // number: not used at all
  FormCap,          // form: the units supplied at most value
  Overrun,          // minimums pass: a form asked above 0 at most target x (1 + value/100)
  MinimumWhenUsed,  // number (0: every fertiliser): either 0 or at least value Ql/ha
  MaxFertilisers,   // at most value fertilisers with a dose above 0
};

struct MixLimit {
  LimitKind kind = LimitKind::DoseMaximum;
  int number = 0;                            // catalogue number 1..100; 0 when the kind names none
  NutrientForm form = NutrientForm::nQuick;  // FormCap only
  double value = 0.0;

  friend bool operator==(const MixLimit&, const MixLimit&) = default;
};

struct MixLimits {
  std::vector<MixLimit> items;  // in the order given

  bool empty() const { return items.empty(); }
  int count() const { return int(items.size()); }
};

// Whether two limits bound the same thing (the same kind on the same
// fertiliser or form), so that only one of them may be given.
bool sameLimit(const MixLimit& a, const MixLimit& b);

// Why the limits cannot be taken together as given: the same limit twice,
// or an exclusion beside a dose minimum above 0 for one fertiliser; "" when
// they can.  Conflicts with the targets are found by solving, not here.
std::string whyInconsistent(const MixLimits& limits);

// The limits without item `index`.
MixLimits withoutItem(const MixLimits& limits, size_t index);
