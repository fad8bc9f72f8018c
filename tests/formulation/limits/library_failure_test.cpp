// A failure inside the library in the middle of a question within limits:
// the question is answered afresh or not vouched for, never from a
// programme the failure took with it; and the next question, from the same
// loaded models, and the next whole report say what a clean run says.
#include <gtest/gtest.h>

#include "formulation/library_guard.h"
#include "formulation/limits/limited_explanation.h"
#include "formulation/limits/limited_report.h"
#include "tests/formulation/limits/limited_lp_text.h"
#include "tests/formulation/limits/random_limits.h"
#include "tests/formulation/limits/same_report.h"

namespace {

// A failure armed for the guarded call after `callsToPass`, the question
// asked, and the arming taken back; false when the question made fewer
// calls and nothing failed.
template <typename Question>
bool failedAt(int callsToPass, Question question) {
  const int freed = freedLibraryEnvironments();
  failGuardedCallAfter(callsToPass);
  question();
  failGuardedCallAfter(-1);
  return freedLibraryEnvironments() != freed;
}

bool sameAnswer(const ModelAnswer& ours, const ModelAnswer& theirs) {
  return ours.status == theirs.status && ours.cost == theirs.cost && ours.dose == theirs.dose;
}

// One of the models of a report, its first target one higher.
BoundedModel raised(BoundedModel model) {
  for (NutrientForm form : nutrientForms) {
    if (!std::isfinite(model.rowLower[form])) continue;
    model.rowLower[form] += 1.0;
    if (std::isfinite(model.rowUpper[form]))
      model.rowUpper[form] = std::max(model.rowUpper[form], model.rowLower[form]);
    break;
  }
  return model;
}

TEST(LibraryFailure, ALoadedModelIsLoadedAgainAndAnswersAsAFreshSolve) {
  int checked = 0;
  for (uint32_t seed = 0; seed < 40; ++seed) {
    random_problems::Draw draw(seed * 7919u);
    const FormulationProblem problem = random_problems::realisticProblem(seed);
    const BoundedModel model = boundedModel(problem, identityPositions(), randomLimits(draw, problem, false), 2);
    const BoundedModel next = raised(model);
    const ModelAnswer fresh = solveBoundedModel(next);
    if (fresh.status != ModelStatus::Optimal || solveBoundedModel(model).status != ModelStatus::Optimal) continue;
    SCOPED_TRACE("seed " + std::to_string(seed));
    // The warm start fails, and the fresh solve answers; a solve elsewhere
    // fails while the model is held, and the next one loads it again; and
    // that load fails too.
    for (int where = 0; where < 3; ++where) {
      std::unique_ptr<LinearResolver> resolver = linearResolver();
      resolver->solve(model);
      ModelAnswer answer;
      if (where == 0) {
        ASSERT_TRUE(failedAt(0, [&] { answer = resolver->solve(next); }));
      } else {
        ASSERT_TRUE(failedAt(0, [&] { EXPECT_EQ(solveBoundedModel(next).status, ModelStatus::Failed); }));
        if (where == 2) {
          ASSERT_TRUE(failedAt(0, [&] { EXPECT_EQ(resolver->solve(next).status, ModelStatus::Failed); }));
        }
        answer = resolver->solve(next);
      }
      EXPECT_TRUE(sameAnswer(answer, fresh));
      // Asked again from the basis it left: the same cheapest cost.
      const ModelAnswer back = resolver->solve(model);
      EXPECT_EQ(back.status, ModelStatus::Optimal);
      EXPECT_TRUE(withinRounding(back.cost, solveBoundedModel(model).cost));
      ++checked;
    }
  }
  EXPECT_GT(checked, 60);
}

// Every guarded call of a report failed in turn: each figure of the report
// that failed is the clean one or not told, and the next question from the
// same loaded models (asked again from a different basis: their figures
// within rounding) and a whole new report say what the clean run says.
void expectRecoveredReports(const FormulationProblem& problem, const MixLimits& limits, ReportCounts& counts,
                            int& failures) {
  const CandidatePositions numbers = identityPositions();
  LoadedPasses cleanPasses;
  const LimitedReport clean = limitedReport(problem, numbers, limits, cleanPasses);
  for (int call = 0;; ++call) {
    LoadedPasses loaded;
    LimitedReport report;
    if (!failedAt(call, [&] { report = limitedReport(problem, numbers, limits, loaded); })) break;
    ++failures;
    SCOPED_TRACE("failure at call " + std::to_string(call));
    const SolveOutcome outcome = report.answer.outcome;
    ASSERT_TRUE(outcome == clean.answer.outcome || outcome == SolveOutcome::Unreliable);
    if (outcome == SolveOutcome::Optimal) {
      EXPECT_EQ(report.answer.total, clean.answer.total);
      EXPECT_EQ(report.answer.dose, clean.answer.dose);
      for (NutrientForm form : nutrientForms) {
        if (!report.oneMoreUnit[form].cost) continue;
        EXPECT_TRUE(sameFigure(report.oneMoreUnit[form].cost, clean.oneMoreUnit[form].cost));
      }
      for (const BindingLimit& binding : report.binding) {
        if (!binding.saving) continue;
        bool found = false;
        for (const BindingLimit& theirs : clean.binding)
          found = found || (theirs.item == binding.item && sameFigure(theirs.saving, binding.saving));
        EXPECT_TRUE(found) << "limit " << binding.item;
      }
      for (const LimitedEntryPrice& entry : report.entries) {
        if (!entry.known) continue;
        bool found = false;
        for (const LimitedEntryPrice& theirs : clean.entries)
          found = found || (theirs.candidate == entry.candidate && sameFigure(theirs.price, entry.price));
        EXPECT_TRUE(found) << "candidate " << entry.candidate;
      }
    }
    // The next questions, from the models the failure left loaded or lost;
    // none is asked once a mixed-integer answer could not be vouched for.
    if (clean.answer.outcome == SolveOutcome::Optimal) {
      const OneMoreUnitCosts next = oneMoreUnitCosts(problem, numbers, limits, clean.answer, loaded);
      for (NutrientForm form : nutrientForms) {
        if (loaded.mixedIntegerUnvouched) {
          EXPECT_FALSE(next[form].cost.has_value());
          continue;
        }
        EXPECT_TRUE(sameFigure(next[form].cost, clean.oneMoreUnit[form].cost));
        EXPECT_EQ(next[form].pass, clean.oneMoreUnit[form].pass);
      }
    }
    LoadedPasses anew;
    expectSameReport(limitedReport(problem, numbers, limits, anew), clean, problem, numbers, limits, counts);
    if (testing::Test::HasFatalFailure()) return;
  }
}

TEST(LibraryFailure, ALinearReportRecoversFromAFailureAtEveryCall) {
  ReportCounts counts;
  int failures = 0;
  for (uint32_t seed = 0; seed < 12; ++seed) {
    random_problems::Draw draw(seed * 7919u);
    const FormulationProblem problem = random_problems::realisticProblem(seed);
    SCOPED_TRACE("seed " + std::to_string(seed));
    expectRecoveredReports(problem, randomLimits(draw, problem, false), counts, failures);
    if (HasFatalFailure()) return;
  }
  std::printf("%d failures, %d reports after them alike, %d entry prices\n", failures, counts.reports,
              counts.entryPrices);
  EXPECT_GT(failures, 100);
}

TEST(LibraryFailure, AMixedIntegerReportRecoversFromAFailureAtEveryCall) {
  ReportCounts counts;
  int failures = 0;
  for (uint32_t seed = 0; seed < 6; ++seed) {
    random_problems::Draw draw(seed * 7919u + 1u);
    const FormulationProblem problem = random_problems::realisticProblem(seed + 500000u);
    SCOPED_TRACE("seed " + std::to_string(seed));
    expectRecoveredReports(problem, randomLimits(draw, problem, true), counts, failures);
    if (HasFatalFailure()) return;
  }
  std::printf("%d failures, %d reports after them alike\n", failures, counts.reports);
  EXPECT_GT(failures, 20);
}

TEST(LibraryFailure, AMixedIntegerSolveThatFailsIsNotVouchedFor) {
  int checked = 0;
  for (uint32_t seed = 0; seed < 20; ++seed) {
    random_problems::Draw draw(seed * 7919u + 1u);
    const FormulationProblem problem = random_problems::realisticProblem(seed + 500000u);
    const BoundedModel model = boundedModel(problem, identityPositions(), randomLimits(draw, problem, true), 2);
    if (!model.mixedInteger) continue;
    const ModelAnswer clean = solveBoundedModel(model);
    if (clean.status != ModelStatus::Optimal) continue;
    SCOPED_TRACE("seed " + std::to_string(seed));
    // The branch and bound, then the linear programme of its switches.
    for (int call : {0, 1}) {
      ModelAnswer failed;
      ASSERT_TRUE(failedAt(call, [&] { failed = solveBoundedModel(model); }));
      EXPECT_EQ(failed.status, ModelStatus::Failed);
      EXPECT_TRUE(sameAnswer(solveBoundedModel(model), clean));
      ++checked;
    }
  }
  EXPECT_GT(checked, 10);
}

// Data no field has, of the shapes fuzzing found to make the library fail
// inside itself: prices of tens of millions a quintal beside contents of -9
// and 26.
FormulationProblem extremeProblem(uint32_t seed, random_problems::Draw& draw) {
  FormulationProblem problem = random_problems::realisticProblem(seed);
  for (int c = 1; c <= problem.candidateCount; ++c) {
    CandidateFertiliser& fertiliser = problem.candidates[size_t(c)];
    if (draw.chance(40)) fertiliser.costPerQuintal = draw.chance(50) ? 42949672.0f : 34860940.31f;
    if (draw.chance(30))
      for (int16_t& content : fertiliser.content)
        content = int16_t(draw.chance(30) ? -9 : draw.chance(50) ? 26 : content);
    if (draw.chance(10)) fertiliser.costPerQuintal = 0.62f;
  }
  return problem;
}

// Real failures of the library's branch and bound: each report comes back,
// the same the second time (nothing of the failure kept), its answer, when
// it gives one, keeping every limit as coinor-cbc sees it; and a clean
// report made after them all says what it said before them.
TEST(LibraryFailure, RealFailuresInsideTheLibraryLeaveNoAnswerUnchecked) {
  const CandidatePositions numbers = identityPositions();
  random_problems::Draw cleanDraw(11u);
  const FormulationProblem cleanProblem = random_problems::realisticProblem(11u);
  const MixLimits cleanLimits = randomLimits(cleanDraw, cleanProblem, true);
  const LimitedReport before = limitedReport(cleanProblem, numbers, cleanLimits);
  int failing = 0, answered = 0;
  for (uint32_t seed = 0; seed < 3000 && failing < 8; ++seed) {
    random_problems::Draw draw(seed * 31u + 7u);
    const FormulationProblem problem = extremeProblem(seed, draw);
    const MixLimits limits = randomLimits(draw, problem, draw.chance(40));
    const int freed = freedLibraryEnvironments();
    const LimitedReport report = limitedReport(problem, numbers, limits);
    if (freedLibraryEnvironments() == freed) continue;
    ++failing;
    SCOPED_TRACE("seed " + std::to_string(seed));
    const LimitedReport again = limitedReport(problem, numbers, limits);
    ASSERT_EQ(again.answer.outcome, report.answer.outcome);
    EXPECT_EQ(again.answer.total, report.answer.total);
    EXPECT_EQ(again.failureReason, report.failureReason);
    if (report.answer.outcome != SolveOutcome::Optimal) continue;
    ++answered;
    const std::vector<double> doses(report.answer.dose.begin(), report.answer.dose.end());
    EXPECT_EQ(solveTextWithCbc(limitedLpText(problem, limits, report.answer.pass, &doses)).status, TextAnswer::Optimal);
  }
  std::printf("%d reports through a failure inside the library, %d of them answered\n", failing, answered);
  EXPECT_EQ(failing, 8);
  ReportCounts counts;
  expectSameReport(limitedReport(cleanProblem, numbers, cleanLimits), before, cleanProblem, numbers, cleanLimits,
                   counts);
}

}  // namespace
