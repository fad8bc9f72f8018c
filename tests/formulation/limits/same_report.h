// Two reports of the same question, one of them asked otherwise (from
// loaded models, or after a failure of the library), say the same: the same
// answer to the bit, the same explanation and limit lines to the character,
// and each figure behind them within rounding.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "formulation/limits/limited_report.h"

// The allowance is 1e-9 absolute for figures up to 1 in size and relative to `theirs` above that:
// at 2000 the two may differ by 2e-6. A NaN on either side makes the comparison false.
inline bool withinRounding(double ours, double theirs) {
  return std::fabs(ours - theirs) <= 1e-9 * std::max(1.0, std::fabs(theirs));
}

// Two absent figures agree, one absent and one present do not. Presence is compared first, so
// neither optional is dereferenced while empty.
inline bool sameFigure(const std::optional<double>& ours, const std::optional<double>& theirs) {
  return ours.has_value() == theirs.has_value() && (!ours || withinRounding(*ours, *theirs));
}

// Running tallies that the caller keeps across many calls, to show at the end that enough reports
// were really compared.
struct ReportCounts {
  int reports = 0, lines = 0, reSolves = 0, entryPrices = 0;
};

// A failed ASSERT returns from this function only, so a caller that loops over problems has to
// test HasFatalFailure() itself.
inline void expectSameReport(const LimitedReport& ours, const LimitedReport& theirs, const FormulationProblem& problem,
                             const CandidatePositions& numbers, const MixLimits& limits, ReportCounts& counts) {
  ASSERT_EQ(ours.answer.outcome, theirs.answer.outcome);
  EXPECT_EQ(ours.answer.pass, theirs.answer.pass);
  EXPECT_EQ(ours.answer.total, theirs.answer.total);
  EXPECT_EQ(ours.answer.dose, theirs.answer.dose);
  EXPECT_EQ(ours.conflict, theirs.conflict);
  EXPECT_EQ(ours.failureReason, theirs.failureReason);
  // Without an optimal answer the comparison ends here and no tally moves, so `reports` counts
  // optimal answers only.
  if (ours.answer.outcome != SolveOutcome::Optimal) return;

  for (NutrientForm form : nutrientForms) {
    EXPECT_EQ(ours.oneMoreUnit[form].pass, theirs.oneMoreUnit[form].pass);
    EXPECT_TRUE(sameFigure(ours.oneMoreUnit[form].cost, theirs.oneMoreUnit[form].cost))
        << ours.oneMoreUnit[form].cost.value_or(-1) << " against " << theirs.oneMoreUnit[form].cost.value_or(-1);
    ++counts.reSolves;
  }
  // The loop indexes both lists by the length of `ours`, so unequal sizes must stop the comparison
  // first.
  ASSERT_EQ(ours.binding.size(), theirs.binding.size());
  for (size_t k = 0; k < ours.binding.size(); ++k) {
    EXPECT_EQ(ours.binding[k].item, theirs.binding[k].item);
    EXPECT_EQ(ours.binding[k].relaxedPass, theirs.binding[k].relaxedPass);
    EXPECT_TRUE(sameFigure(ours.binding[k].saving, theirs.binding[k].saving));
  }
  // Counts every limit given, not just the binding ones compared above.
  counts.reSolves += int(limits.items.size());
  ASSERT_EQ(ours.entries.size(), theirs.entries.size());
  for (size_t k = 0; k < ours.entries.size(); ++k) {
    EXPECT_EQ(ours.entries[k].candidate, theirs.entries[k].candidate);
    EXPECT_EQ(ours.entries[k].known, theirs.entries[k].known);
    EXPECT_TRUE(sameFigure(ours.entries[k].price, theirs.entries[k].price))
        << "candidate " << ours.entries[k].candidate << ": " << ours.entries[k].price.value_or(-1) << " against "
        << theirs.entries[k].price.value_or(-1);
    ++counts.entryPrices;
  }
  // Figures that agree within rounding could still print differently, so the finished text is
  // compared as well.
  const std::vector<std::string> lines = limitedExplanationLines(ours, problem, numbers, limits);
  EXPECT_EQ(lines, limitedExplanationLines(theirs, problem, numbers, limits));
  counts.lines += int(lines.size());
  ++counts.reports;
}
