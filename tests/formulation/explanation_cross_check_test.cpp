// The explanation's figures against their definitions, checked independently
// on generated catalogues: each marginal cost against the program's own
// answer for the raised target and against two exact solves of a general
// purpose LP library; each entry price against the library's own programme
// over the optimal dual face; on a sample, the price moved a cent either way.
// ZOLMIRA_LONG_TESTS=1 runs 20,000 catalogues of each kind instead of 1,000.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "formulation/explain_answer.h"
#include "tests/formulation/glpk_reference.h"
#include "tests/formulation/random_problems.h"

namespace {

constexpr double agreement = 1e-6;

uint32_t problemCount() {
  const char* text = std::getenv("ZOLMIRA_LONG_TESTS");
  return text != nullptr && *text != 0 && *text != '0' ? 20000 : 1000;
}

double scaleOf(double value) { return std::max(1.0, std::fabs(value)); }

struct Tally {
  int answers = 0;
  int marginalCosts = 0, notAvailable = 0, otherPass = 0;
  int entries = 0, priced = 0, withoutPrice = 0, repriced = 0;
  // The program's own answers the library does not bear out: a raised target
  // it refuses that the library answers, a re-priced catalogue whose total
  // it gives more than 1e-6 off.  Counted, not failed: the figures follow the
  // program's answers by definition; these are the solver's to mend.
  int raisedRefused = 0, repricedOff = 0;
  double worstMarginal = 0.0, worstEntry = 0.0;
};

// The library's answer for the problem with one target raised, or nothing
// when that target cannot be typed.
ReferenceAnswer raisedReference(FormulationProblem problem, NutrientForm form) {
  ++problem.target[form];
  return solveWithGlpk(problem, GlpkArithmetic::Rational);
}

void checkMarginalCosts(const FormulationProblem& problem, const SolveResult& result,
                        const AnswerExplanation& explanation, const ReferenceAnswer& reference, Tally& tally,
                        const std::string& where) {
  for (NutrientForm form : nutrientForms) {
    const MarginalCost& cost = explanation.marginalCosts[form];
    if (problem.target[form] >= largestTypedTarget) {
      EXPECT_FALSE(cost.value) << where;
      continue;
    }
    FormulationProblem raised = problem;
    ++raised.target[form];
    const SolveResult again = solveLeastCost(raised);
    const ReferenceAnswer library = raisedReference(problem, form);
    ++tally.marginalCosts;
    if (again.outcome != SolveOutcome::Optimal) {
      EXPECT_FALSE(cost.value) << where;
      if (library.status == ReferenceAnswer::Optimal) ++tally.raisedRefused;
      ++tally.notAvailable;
      continue;
    }
    ASSERT_TRUE(cost.value) << where;
    // The program's own answer, to the bit.
    EXPECT_EQ(*cost.value, again.certificate.total - result.certificate.total + 0.0) << where;
    EXPECT_EQ(cost.pass, again.pass) << where;
    // Two exact solves of the library.
    ASSERT_EQ(library.status, ReferenceAnswer::Optimal) << where;
    EXPECT_EQ(library.pass, cost.pass) << where;
    const double apart = std::fabs(*cost.value - (library.cost - reference.cost)) / scaleOf(library.cost);
    EXPECT_LE(apart, agreement) << where << " form " << int(form);
    tally.worstMarginal = std::max(tally.worstMarginal, apart);
    if (cost.pass != explanation.pass) ++tally.otherPass;
  }
}

// The candidate re-priced a cent below its entry price is used by the
// cheapest mix; a cent above, the cheapest mix costs what it did.
void checkRepricing(const FormulationProblem& problem, const SolveResult& result, const EntryPrice& entry,
                    const ReferenceAnswer& reference, Tally& tally, const std::string& where) {
  FormulationProblem cheaper = problem, dearer = problem;
  cheaper.candidates[entry.candidate].costPerQuintal = float(entry.price - 0.01);
  dearer.candidates[entry.candidate].costPerQuintal = float(entry.price + 0.01);
  const SolveResult below = solveLeastCost(cheaper);
  ASSERT_EQ(below.outcome, SolveOutcome::Optimal) << where;
  EXPECT_EQ(below.pass, result.pass) << where;
  EXPECT_GT(below.certificate.quantity[size_t(entry.candidate)], 0.0) << where << " candidate " << entry.candidate;
  const ReferenceAnswer libraryBelow = solveWithGlpk(cheaper, GlpkArithmetic::Rational);
  EXPECT_LT(libraryBelow.cost, reference.cost) << where;
  const SolveResult above = solveLeastCost(dearer);
  ASSERT_EQ(above.outcome, SolveOutcome::Optimal) << where;
  const ReferenceAnswer libraryAbove = solveWithGlpk(dearer, GlpkArithmetic::Rational);
  EXPECT_LE(std::fabs(libraryAbove.cost - reference.cost), 1e-9 * scaleOf(reference.cost)) << where;
  if (std::fabs(above.certificate.total - reference.cost) > agreement * scaleOf(reference.cost)) ++tally.repricedOff;
  ++tally.repriced;
}

void checkEntries(const FormulationProblem& problem, const SolveResult& result, const AnswerExplanation& explanation,
                  const ReferenceAnswer& reference, bool reprice, Tally& tally, const std::string& where) {
  int unused = 0;
  for (int c = 1; c <= problem.candidateCount; ++c) unused += result.shown(c) ? 0 : 1;
  EXPECT_EQ(int(explanation.entries.size()), unused) << where;
  double lastShare = -1.0;
  bool pricesDone = false;
  for (const EntryPrice& entry : explanation.entries) {
    ++tally.entries;
    const double price = double(problem.candidates[entry.candidate].costPerQuintal);
    const ReferenceWorth library = leastWorthWithGlpk(problem, reference, entry.candidate);
    ASSERT_NE(library.status, ReferenceWorth::Failed) << where;
    if (entry.kind == EntryKind::BelowPrice) {
      ++tally.priced;
      EXPECT_FALSE(pricesDone) << where << ": a price after the lines without one";
      ASSERT_EQ(library.status, ReferenceWorth::Least) << where;
      const double apart = std::fabs(entry.price - std::min(library.value, price)) / scaleOf(price);
      EXPECT_LE(apart, agreement) << where << " candidate " << entry.candidate;
      tally.worstEntry = std::max(tally.worstEntry, apart);
      const double share = (price - entry.price) / price;
      EXPECT_GE(share, lastShare - 1e-9) << where << ": out of order";
      lastShare = share;
      const bool movable = entry.price > 0.02 && entry.price < price - 0.02 && entry.price < 1e4;
      if (reprice && movable) {
        checkRepricing(problem, result, entry, reference, tally, where);
        reprice = false;
      }
    } else {
      ++tally.withoutPrice;
      pricesDone = true;
      if (library.status == ReferenceWorth::Least) {
        EXPECT_LE(library.value, agreement * scaleOf(price)) << where;
      }
      if (entry.kind == EntryKind::FormNotAsked) {
        EXPECT_EQ(result.pass, 1) << where;
        EXPECT_EQ(problem.target[entry.form], 0) << where;
        EXPECT_GT(problem.candidates[entry.candidate].content[entry.form], 0) << where;
      }
    }
  }
}

template <typename MakeProblem>
Tally crossCheck(MakeProblem make, const char* set) {
  Tally tally;
  const uint32_t count = problemCount();
  for (uint32_t seed = 1; seed <= count; ++seed) {
    const FormulationProblem problem = make(seed);
    const SolveResult result = solveLeastCost(problem);
    if (result.outcome != SolveOutcome::Optimal) continue;
    const ReferenceAnswer reference = solveWithGlpk(problem, GlpkArithmetic::Rational);
    if (reference.status != ReferenceAnswer::Optimal) {
      ADD_FAILURE() << set << " seed " << seed << ": the library has no optimum";
      continue;
    }
    ++tally.answers;
    const AnswerExplanation explanation = explainAnswer(problem, result);
    const std::string where = std::string(set) + " seed " + std::to_string(seed);
    checkMarginalCosts(problem, result, explanation, reference, tally, where);
    checkEntries(problem, result, explanation, reference, seed % 10 == 0, tally, where);
    if (::testing::Test::HasFatalFailure()) return tally;
  }
  std::printf(
      "%s: %d answers; %d marginal costs (%d n.d., %d in the other pass), worst %.1e; %d entry lines (%d priced, "
      "%d without a price), worst %.1e; %d re-priced; the solver's own: %d raised targets refused that the library "
      "answers, %d re-priced totals off\n",
      set, tally.answers, tally.marginalCosts, tally.notAvailable, tally.otherPass, tally.worstMarginal, tally.entries,
      tally.priced, tally.withoutPrice, tally.worstEntry, tally.repriced, tally.raisedRefused, tally.repricedOff);
  return tally;
}

TEST(ExplanationCrossCheck, RealisticCatalogues) {
  const Tally tally = crossCheck(random_problems::realisticProblem, "realistic");
  EXPECT_GT(tally.answers, 800);
  EXPECT_GT(tally.otherPass, 0);
  EXPECT_GT(tally.repriced, 50);
}

TEST(ExplanationCrossCheck, HardCatalogues) {
  const Tally tally = crossCheck(random_problems::hardProblem, "hard");
  EXPECT_GT(tally.answers, 300);
  EXPECT_GT(tally.notAvailable, 0);
}

}  // namespace
