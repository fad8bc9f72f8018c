// Why an optimal answer is what it is, as figures a user can check by asking
// again: what one more unit of each nutrient form costs, and how cheap each
// unused candidate would have to be before every cheapest mix took it.
// Computed once per answer; the screen, the command line's text, CSV and
// JSON are all drawn from this one record.
#pragma once

#include <optional>
#include <vector>

#include "catalogue/per_nutrient_form.h"

// One more unit of a nutrient form: total(t + e_k) - total(t), where total is
// the program's own answer (exact targets if they have an answer, else
// minimums).  Nothing when t + e_k has no answer or cannot be typed.
struct MarginalCost {
  std::optional<double> value;
  int pass = 0;  // the pass that answered t + e_k; 0 when none did
};

// How an unused candidate would enter every cheapest mix.
enum class EntryKind {
  BelowPrice,    // below `price` every cheapest mix uses it
  FormNotAsked,  // exact targets: it brings `form`, asked at 0, that nothing can offset
  AtNoPrice,     // no price above 0 makes it enter
};

struct EntryPrice {
  int candidate = 0;  // 1..N
  EntryKind kind = EntryKind::AtNoPrice;
  // BelowPrice: the least worth of its contents over all optimal duals, in
  // full double precision (the screen rounds it down to cents).
  double price = 0.0;
  NutrientForm form = NutrientForm::nQuick;  // FormNotAsked only
};

struct AnswerExplanation {
  int pass = 0;        // the pass of the answer itself: 1 exact, 2 minimums
  double total = 0.0;  // total(t), the answer's certified cost
  PerNutrientForm<MarginalCost> marginalCosts{};
  // Every present candidate without a line, in the order they are told:
  // smallest share of the price to go first, then those with no price, ties
  // by catalogue number.
  std::vector<EntryPrice> entries;
  bool certified = false;  // false: no figures at all, only the pass
};
