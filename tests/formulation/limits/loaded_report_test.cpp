// A report whose questions are asked again from the loaded models (the
// bounds moved in place, each solve starting from the last basis, the
// entry prices' face from the answer's own dual) says what the same report
// says with every question solved afresh: the same answer to the bit, the
// same explanation and limit lines to the character, and each figure
// behind them within rounding.
#include <gtest/gtest.h>

#include "formulation/limits/limited_report.h"
#include "tests/formulation/limits/random_limits.h"
#include "tests/formulation/limits/same_report.h"

namespace {

void expectSameReport(const FormulationProblem& problem, const MixLimits& limits, ReportCounts& counts) {
  const CandidatePositions numbers = identityPositions();
  LoadedPasses fromLastBasis;
  LoadedPasses afresh;
  afresh.afresh = true;
  const LimitedReport loaded = limitedReport(problem, numbers, limits, fromLastBasis);
  const LimitedReport alone = limitedReport(problem, numbers, limits, afresh);
  expectSameReport(loaded, alone, problem, numbers, limits, counts);
}

void tell(const ReportCounts& counts, int leastReports) {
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
  ReportCounts counts;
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
  ReportCounts counts;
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
  ReportCounts counts;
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
