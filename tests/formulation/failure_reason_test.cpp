// The one-line reason of a failed calculation, from the outcome the solver
// really gives for each problem.
#include "formulation/failure_reason.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "formulation/simplex_solver.h"
#include "tests/formulation/random_problems.h"

namespace {

// Small hand-made catalogues and generated problems go through the real solver, and the text that
// solveFailureReason builds from the problem and the solver's result is compared with the exact
// line expected. The table test builds its problems with problemOf and checks the outcome before
// the text, since the reason depends on how the solve ended. The second test gives one problem two
// different results, to show that the text follows the result and not only the data. The last one
// runs thousands of generated problems and looks only at the infeasible ones.
struct Candidate {
  const char* name;
  // Units in form order: N Pronto, N Medio, N Lento, P Medio, P Lento, K Clor., K Solf.; the
  // targets use the same order.
  std::array<int16_t, 7> content;
  float cost;
};

// The solver counts candidates from 1 and the vector from 0, so candidates[0] lands in
// problem.candidates[1]. An empty list skips the loop and leaves a count of 0, which the empty
// catalogue case needs.
FormulationProblem problemOf(const std::vector<Candidate>& candidates, const std::array<int16_t, 7>& target) {
  FormulationProblem problem;
  problem.candidateCount = int(candidates.size());
  for (int c = 1; c <= problem.candidateCount; ++c) {
    // Names are stored padded, yet the expected reasons hold them trimmed: "  Regalato  " must
    // come out as "Regalato".
    problem.candidates[c].name = random_problems::paddedName(candidates[c - 1].name);
    problem.candidates[c].content.byForm = candidates[c - 1].content;
    problem.candidates[c].costPerQuintal = candidates[c - 1].cost;
  }
  problem.target.byForm = target;
  return problem;
}

// The outcome is stated beside the reason so that a change in the solver shows up as such, not as
// a wrong text.
struct ReasonCase {
  const char* title;
  std::vector<Candidate> candidates;
  std::array<int16_t, 7> target;
  SolveOutcome outcome;
  std::string reason;
};

// The uncut line has 87 characters. Its first 79 end just after "K Clor.,", so the last form drops
// out whole. The final full stop belongs to the name "K Solf."; a list ending in "N Medio" has
// none.
const std::string kAllForms = "Nessun concime contiene: N Pronto, N Medio, N Lento, P Medio, P Lento, K Clor., K Solf.";

TEST(SolveFailureReason, NamesWhatTheCatalogueLacks) {
  const ReasonCase cases[] = {
      {"empty catalogue", {}, {0, 0, 0, 0, 1, 0, 0}, SolveOutcome::Infeasible, "Nessun concime nel catalogo."},
      {"one form missing",
       {{"Urea", {46, 0, 0, 0, 0, 0, 0}, 850}},
       {100, 0, 0, 0, 0, 0, 50},
       SolveOutcome::Infeasible,
       "Nessun concime contiene: K Solf."},
      {"two forms missing, in form order",
       {{"Urea", {46, 0, 0, 0, 0, 0, 0}, 850}, {"Cloruro", {0, 0, 0, 0, 0, 60, 0}, 52}},
       {10, 0, 0, 0, 5, 10, 7},
       SolveOutcome::Infeasible,
       "Nessun concime contiene: P Lento, K Solf."},
      {"a target of 0 or below is never the problem",
       {{"Urea", {46, 0, 0, 0, 0, 0, 0}, 850}},
       {10, -5, 0, 0, 0, 0, 3},
       SolveOutcome::Infeasible,
       "Nessun concime contiene: K Solf."},
      {"a negative content contains nothing",
       {{"Strano", {10, -5, 0, 0, 0, 0, 0}, 10}},
       {10, 5, 0, 0, 0, 0, 0},
       SolveOutcome::Infeasible,
       "Nessun concime contiene: N Medio"},
      {"every form missing, cut at 79",
       {{"Sabbia", {0, 0, 0, 0, 0, 0, 0}, 1}},
       {1, 2, 3, 4, 5, 6, 7},
       SolveOutcome::Infeasible,
       kAllForms.substr(0, 79)},
      // Only a negative content makes minimums impossible otherwise: 10 x
      // quintals bring the N quick, and take -5 x of the N medium.
      {"incompatible through a negative content",
       {{"Strano", {10, -5, 0, 0, 0, 0, 0}, 10}},
       {100, 0, 0, 0, 0, 0, 0},
       SolveOutcome::Infeasible,
       "Obiettivi incompatibili con il catalogo."},
      {"a negative cost without a minimum",
       {{"  Regalato  ", {10, 0, 0, 20, 0, 0, 0}, -100}},
       {100, 0, 0, 100, 0, 0, 0},
       SolveOutcome::Unreliable,
       "Costo negativo: Regalato"},
      {"every negative cost named, cut at 79",
       {{"Primo concime lungo", {10, 10, 0, 0, 0, 0, 0}, -1},
        {"Secondo concime", {10, 10, 0, 0, 0, 0, 0}, -2},
        {"Terzo", {10, 10, 0, 0, 0, 0, 0}, 3},
        {"Quarto concime lungo", {10, 10, 0, 0, 0, 0, 0}, -4},
        {"Quinto concime lungo", {10, 10, 0, 0, 0, 0, 0}, -5}},
       {10, 20, 0, 0, 0, 0, 0},
       SolveOutcome::Unreliable,
       std::string("Costo negativo: Primo concime lungo, Secondo concime, Quarto concime lungo, Quinto concime lungo")
           .substr(0, 79)},
      {"an answer has no reason",
       {{"Urea", {46, 0, 0, 0, 0, 0, 0}, 850}},
       {46, 0, 0, 0, 0, 0, 0},
       SolveOutcome::Optimal,
       ""},
  };
  for (const ReasonCase& c : cases) {
    SCOPED_TRACE(c.title);
    const FormulationProblem problem = problemOf(c.candidates, c.target);
    const SolveResult result = solveLeastCost(problem);
    // A wrong outcome ends the whole test, so the cases after it do not run; the trace names the
    // case that stopped it.
    ASSERT_EQ(result.outcome, c.outcome);
    const std::string reason = solveFailureReason(problem, result);
    EXPECT_EQ(reason, c.reason);
    EXPECT_LE(reason.size(), 79u);
  }
}

// The negative cost is named only when it is why the cost has no minimum: an
// exact answer may well use it, and a calculation that gave up for another
// reason says so.
TEST(SolveFailureReason, NegativeCostNamedOnlyWhenTheCostHasNoMinimum) {
  // 10 quintals bring exactly the 100 units asked for, at a cost of -1000. Meeting the target
  // exactly fixes the quantity, so the negative cost cannot run away. In the table's "Regalato"
  // case 10 x = 100 and 20 x = 100 cannot both hold, and with mere minimums more is always
  // cheaper.
  const FormulationProblem problem = problemOf({{"Regalato", {10, 0, 0, 0, 0, 0, 0}, -100}}, {100, 0, 0, 0, 0, 0, 0});
  const SolveResult exact = solveLeastCost(problem);
  ASSERT_EQ(exact.outcome, SolveOutcome::Optimal);
  EXPECT_FALSE(exact.costUnbounded);

  // Made by hand with only the outcome set, so costUnbounded stays as a new SolveResult has it.
  // The problem still holds a negative cost, which must not be blamed.
  SolveResult gaveUp;
  gaveUp.outcome = SolveOutcome::Unreliable;
  EXPECT_EQ(solveFailureReason(problem, gaveUp), "Calcolo instabile: verificare i dati del catalogo.");
}

// With no content below 0, "incompatible" would mean the solver called
// infeasible a problem that has an answer: it must never come.
TEST(SolveFailureReason, InfeasibleAlwaysNamesAMissingFormWhenNoContentIsNegative) {
  int infeasible = 0;
  // Other outcomes are passed over. The contents are not inspected here, so a generator added
  // below must give none under 0, or the incompatible text could be right.
  auto check = [&](const FormulationProblem& problem, const char* kind, uint32_t seed) {
    const SolveResult result = solveLeastCost(problem);
    if (result.outcome != SolveOutcome::Infeasible) return;
    ++infeasible;
    EXPECT_NE(solveFailureReason(problem, result), "Obiettivi incompatibili con il catalogo.") << kind << " " << seed;
  };
  for (uint32_t seed = 1; seed <= 3000; ++seed) check(random_problems::realisticProblem(seed), "realistic", seed);
  for (uint32_t seed = 1; seed <= 1000; ++seed) {
    check(random_problems::harderProblem(seed), "harder", seed);
    check(random_problems::hardProblem(seed), "hard", seed);
    check(random_problems::negativeTargetProblem(seed), "negative", seed);
    check(random_problems::hundredCandidateProblem(seed), "100 candidates", seed);
  }
  std::printf("infeasible: %d, each naming a missing form or the empty catalogue\n", infeasible);
  // Without enough infeasible problems among the 7000 the check above would pass while testing
  // next to nothing.
  EXPECT_GT(infeasible, 100);
}

}  // namespace
