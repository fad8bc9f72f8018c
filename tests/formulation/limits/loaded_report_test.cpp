// A report whose questions are asked again from the loaded models (the
// bounds moved in place, each solve starting from the last basis, the
// entry prices' face from the answer's own dual) says what the same report
// says with every question solved afresh: the same answer to the bit, the
// same explanation and limit lines to the character, and each figure
// behind them within rounding.
#include <gtest/gtest.h>

#include <cmath>

#include "formulation/limits/limited_report.h"
#include "tests/formulation/limits/random_limits.h"

namespace {

bool withinRounding(double ours, double theirs) {
  return std::fabs(ours - theirs) <= 1e-9 * std::max(1.0, std::fabs(theirs));
}

bool sameFigure(const std::optional<double>& ours, const std::optional<double>& theirs) {
  return ours.has_value() == theirs.has_value() && (!ours || withinRounding(*ours, *theirs));
}

struct Counts {
  int reports = 0, lines = 0, reSolves = 0, entryPrices = 0;
};

void expectSameReport(const FormulationProblem& problem, const MixLimits& limits, Counts& counts) {
  const CandidatePositions numbers = identityPositions();
  LoadedPasses fromLastBasis;
  LoadedPasses afresh;
  afresh.afresh = true;
  const LimitedReport loaded = limitedReport(problem, numbers, limits, fromLastBasis);
  const LimitedReport alone = limitedReport(problem, numbers, limits, afresh);

  ASSERT_EQ(loaded.answer.outcome, alone.answer.outcome);
  EXPECT_EQ(loaded.answer.pass, alone.answer.pass);
  EXPECT_EQ(loaded.answer.total, alone.answer.total);
  EXPECT_EQ(loaded.answer.dose, alone.answer.dose);
  EXPECT_EQ(loaded.conflict, alone.conflict);
  EXPECT_EQ(loaded.failureReason, alone.failureReason);
  if (loaded.answer.outcome != SolveOutcome::Optimal) return;

  for (NutrientForm form : nutrientForms) {
    EXPECT_EQ(loaded.oneMoreUnit[form].pass, alone.oneMoreUnit[form].pass);
    EXPECT_TRUE(sameFigure(loaded.oneMoreUnit[form].cost, alone.oneMoreUnit[form].cost))
        << loaded.oneMoreUnit[form].cost.value_or(-1) << " afresh " << alone.oneMoreUnit[form].cost.value_or(-1);
    ++counts.reSolves;
  }
  ASSERT_EQ(loaded.binding.size(), alone.binding.size());
  for (size_t k = 0; k < loaded.binding.size(); ++k) {
    EXPECT_EQ(loaded.binding[k].item, alone.binding[k].item);
    EXPECT_EQ(loaded.binding[k].relaxedPass, alone.binding[k].relaxedPass);
    EXPECT_TRUE(sameFigure(loaded.binding[k].saving, alone.binding[k].saving));
  }
  counts.reSolves += int(limits.items.size());
  ASSERT_EQ(loaded.entries.size(), alone.entries.size());
  for (size_t k = 0; k < loaded.entries.size(); ++k) {
    EXPECT_EQ(loaded.entries[k].candidate, alone.entries[k].candidate);
    EXPECT_TRUE(sameFigure(loaded.entries[k].price, alone.entries[k].price))
        << "candidate " << loaded.entries[k].candidate << ": " << loaded.entries[k].price.value_or(-1) << " afresh "
        << alone.entries[k].price.value_or(-1);
    ++counts.entryPrices;
  }
  const std::vector<std::string> lines = limitedExplanationLines(loaded, problem, numbers, limits);
  EXPECT_EQ(lines, limitedExplanationLines(alone, problem, numbers, limits));
  counts.lines += int(lines.size());
  ++counts.reports;
}

void tell(const Counts& counts, int leastReports) {
  std::printf("%d reports, %d lines, %d questions asked again, %d entry prices alike\n", counts.reports, counts.lines,
              counts.reSolves, counts.entryPrices);
  EXPECT_GT(counts.reports, leastReports);
}

// The limits the answer binds most surely: half the dose of the first
// fertiliser it uses, the second one excluded, a cap just above a target.
MixLimits limitsOnTheAnswer(const FormulationProblem& problem) {
  MixLimits limits;
  const LimitedAnswer free = solveWithLimits(problem, identityPositions(), {});
  std::vector<int> used;
  for (int c = 1; c <= problem.candidateCount; ++c)
    if (free.outcome == SolveOutcome::Optimal && free.dose[size_t(c)] > 0.5) used.push_back(c);
  if (used.size() < 2) return limits;
  limits.items = {{LimitKind::DoseMaximum, used[0], NutrientForm::nQuick, free.dose[size_t(used[0])] / 2},
                  {LimitKind::Exclusion, used[1], NutrientForm::nQuick, 0.0},
                  {LimitKind::FormCap, 0, NutrientForm::pMedium, problem.target[NutrientForm::pMedium] * 1.2}};
  return limits;
}

TEST(LoadedReport, GeneratedLimitsSayWhatAReportAskedAfreshSays) {
  Counts counts;
  for (uint32_t seed = 0; seed < 1000; ++seed) {
    random_problems::Draw draw(seed * 7919u);
    const FormulationProblem problem = random_problems::realisticProblem(seed);
    SCOPED_TRACE("seed " + std::to_string(seed));
    expectSameReport(problem, randomLimits(draw, problem, false), counts);
    if (HasFatalFailure()) return;
  }
  tell(counts, 500);
}

TEST(LoadedReport, LimitsOnTheAnswerSayWhatAReportAskedAfreshSays) {
  Counts counts;
  for (uint32_t seed = 1; seed <= 500; ++seed) {
    for (const FormulationProblem& problem :
         {random_problems::realisticProblem(seed + 20000u), random_problems::harderProblem(seed)}) {
      SCOPED_TRACE("seed " + std::to_string(seed));
      expectSameReport(problem, limitsOnTheAnswer(problem), counts);
      if (HasFatalFailure()) return;
    }
  }
  tell(counts, 500);
}

TEST(LoadedReport, MixedIntegerLimitsSayWhatAReportAskedAfreshSays) {
  Counts counts;
  for (uint32_t seed = 0; seed < 60; ++seed) {
    random_problems::Draw draw(seed * 7919u + 1u);
    const FormulationProblem problem = random_problems::realisticProblem(seed + 500000u);
    SCOPED_TRACE("seed " + std::to_string(seed));
    expectSameReport(problem, randomLimits(draw, problem, true), counts);
    if (HasFatalFailure()) return;
  }
  tell(counts, 20);
}

}  // namespace
